#include "boardlib/boardinfo/board_strings.h"

#include <algorithm>
#include <array>
#include <optional>

#include "boardlib/boardinfo/board_info.h"
#include "boardlib/boardinfo/platform_text.h"
#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"

namespace boardlib::boardinfo {

namespace {

constexpr std::size_t kTextValidWithin = 16;
constexpr std::size_t kBiosMaxLength = 15;

// A text field of the board-information block: valid when a zero byte ends it within its
// first 16 bytes, else "". An error when a byte up to that end is a stand-in for one the
// EEPROM did not give.
std::optional<std::string> block_text(std::size_t offset) {
    const auto& block = core::state().board_info_block;
    const auto first = block.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto last = first + kTextValidWithin;
    const auto end = std::find(first, last, std::uint8_t{0});
    const bool ended = end != last;
    // The bytes scanned: the text and its zero byte, or the 16 bytes that hold none.
    const auto scanned = static_cast<std::size_t>(end - first) + (ended ? 1 : 0);
    if (!board_info_bytes_read(offset, scanned)) return std::nullopt;
    if (!ended) return std::string{};
    return std::string(first, end);
}

// A word of the platform text: its length first, then the word itself into a buffer of that
// capacity; the fallback when either call fails or the word is empty.
using WordGetter = bool (*)(char*, std::uint32_t*);
std::string platform_word(WordGetter get, const char* fallback) {
    std::uint32_t length = 0;
    if (!get(nullptr, &length) || length == 0 || length >= sizeof(PlatformText)) return fallback;
    std::array<char, sizeof(PlatformText) + 1> word{};
    std::uint32_t capacity = length;
    if (!get(word.data(), &capacity)) return fallback;
    return std::string(word.data());
}

}  // namespace

namespace {

std::optional<std::string> text_of(std::uint32_t id) {
    switch (id) {
        case 0:
            return block_text(0x10);
        case 1:
            return platform_word(GetPlatformNameA, "unknow");
        case 2:
            return std::string("BoardRevision");
        case 3:
            return block_text(0x30);
        case 4:
            return platform_word(GetBIOSVersionA, "X000").substr(0, kBiosMaxLength);
        case 5:
            return std::string("BoardHWRevision");
        default:
            return block_text(0x44);
    }
}

}  // namespace

std::uint32_t board_string(std::uint32_t id, std::string& text) {
    if (id > BOARD_STRING_LAST_ID) return core::EAPI_STATUS_UNSUPPORTED;
    auto found = text_of(id);
    if (!found) return core::EAPI_STATUS_ERROR;
    text = std::move(*found);
    return core::EAPI_STATUS_SUCCESS;
}

}  // namespace boardlib::boardinfo
