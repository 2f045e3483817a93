#include "boardlib/boardinfo/board_strings.h"

#include <algorithm>
#include <array>

#include "boardlib/boardinfo/platform_text.h"
#include "boardlib/core/library_state.h"

namespace boardlib::boardinfo {

namespace {

constexpr std::size_t kTextValidWithin = 16;
constexpr std::size_t kBiosMaxLength = 15;

// A text field of the board-information block: valid when a zero byte ends it within its
// first 16 bytes, else "".
std::string block_text(std::size_t offset) {
    const auto& block = core::state().board_info_block;
    const auto first = block.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = std::find(first, first + kTextValidWithin, std::uint8_t{0});
    if (end == first + kTextValidWithin) return {};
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

std::optional<std::string> board_string(std::uint32_t id) {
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
        case 6:
            return block_text(0x44);
        default:
            return std::nullopt;
    }
}

}  // namespace boardlib::boardinfo
