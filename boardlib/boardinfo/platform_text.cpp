/*
 * Fetches the driver's platform text afresh for each query and cuts one word out of it. Both
 * getters find their word as a start and length within the text, then share one routine that
 * either reports the length or copies the word out. The core mutex covers only the driver call,
 * since the parsing works on a local copy.
 */
#include "boardlib/boardinfo/platform_text.h"

#include <cstring>
#include <string_view>

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_contract.h"

namespace boardlib::boardinfo {

namespace {

struct Word {
    std::size_t start = 0;
    std::size_t length = 0;
};

// The word copied with its zero byte into a buffer of `*length` + 1 bytes, or its length
// stored when the buffer is null.
bool hand_over(const PlatformText& text, Word word, char* buffer, std::uint32_t* length) {
    if (length == nullptr) return false;
    if (buffer == nullptr) {
        *length = static_cast<std::uint32_t>(word.length);
        return true;
    }
    // The capacity leaves out the zero byte, so the buffer must really hold one byte more than
    // `*length`.
    if (*length < word.length) return false;
    std::memcpy(buffer, text.data() + word.start, word.length);
    buffer[word.length] = '\0';
    return true;
}

}  // namespace

bool read_platform_text(PlatformText& text) {
    auto& s = core::state();
    text.fill('\0');
    core::MutexHold hold(s.ec_mutex_core);
    if (!s.ex_g_hTaviEC) return false;
    return s.ex_g_hTaviEC->control(driver::IOCTL_PLATFORM_TEXT, text.data(), 0,
                                   static_cast<std::uint32_t>(text.size()));
}

bool GetPlatformNameA(char* buffer, std::uint32_t* length) {
    PlatformText text{};
    if (length == nullptr || !read_platform_text(text)) return false;
    const std::string_view view(text.data(), text.size());
    // The explicit length 2 keeps the zero byte in the search set; a plain literal would end
    // before it.
    const auto end = view.find_first_of(std::string_view(" \0", 2));
    if (end == std::string_view::npos) return false;
    return hand_over(text, Word{0, end}, buffer, length);
}

bool GetBIOSVersionA(char* buffer, std::uint32_t* length) {
    PlatformText text{};
    if (length == nullptr || !read_platform_text(text)) return false;
    std::size_t spaces = 0, second = 0;
    Word word;
    for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i) {
        if (text[i] != ' ') continue;
        ++spaces;
        if (spaces == 2) second = i;
        if (spaces == 3) {
            // For "AB 1 X12 Z" the spaces are at 2, 4 and 8, so the word starts at 5 with length
            // 3.
            word = Word{second + 1, i - second - 1};
            break;
        }
    }
    return hand_over(text, word, buffer, length);
}

}  // namespace boardlib::boardinfo
