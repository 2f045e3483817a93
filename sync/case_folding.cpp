#include "sync/case_folding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace zsync {
namespace {

// Code points first, first + step, ... last fold to themselves plus offset.
struct FoldRun {
    char32_t first;
    char32_t last;
    std::int32_t offset;
    std::int32_t step;
};

constexpr FoldRun kFoldRuns[] = {
#include "sync/case_folding_table.inc"
};

// The code point that starts at `at` in `text` and its length in bytes; length 0
// when the bytes there are no UTF-8 (a stray byte, a sequence cut short, overlong or a
// surrogate).
struct Decoded {
    char32_t code_point = 0;
    std::size_t length = 0;
};

Decoded decode(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code_point = 0;
    char32_t smallest = 0;
    if (lead < 0x80) return {lead, 1};
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code_point = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code_point = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code_point = lead & 0x07, smallest = 0x10000;
    } else {
        return {};
    }
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {};
        code_point = (code_point << 6) | (byte(i) & 0x3F);
    }
    if (code_point < smallest || code_point > 0x10FFFF ||
        (code_point >= 0xD800 && code_point <= 0xDFFF))
        return {};
    return {code_point, length};
}

void encode(char32_t code_point, std::string& out) {
    if (code_point < 0x80) {
        out += static_cast<char>(code_point);
    } else if (code_point < 0x800) {
        out += static_cast<char>(0xC0 | (code_point >> 6));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else if (code_point < 0x10000) {
        out += static_cast<char>(0xE0 | (code_point >> 12));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code_point >> 18));
        out += static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code_point & 0x3F));
    }
}

}  // namespace

char32_t fold_case(char32_t code_point) {
    // The last run that starts at or before the code point; the runs do not overlap.
    const auto after =
        std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), code_point,
                         [](char32_t c, const FoldRun& run) { return c < run.first; });
    if (after == std::begin(kFoldRuns)) return code_point;
    const FoldRun& run = *std::prev(after);
    if (code_point > run.last || (code_point - run.first) % run.step != 0) return code_point;
    return static_cast<char32_t>(static_cast<std::int32_t>(code_point) + run.offset);
}

std::string fold_case(std::string_view name) {
    std::string folded;
    folded.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const Decoded decoded = decode(name, at);
        if (decoded.length == 0) {
            folded += name[at++];
            continue;
        }
        encode(fold_case(decoded.code_point), folded);
        at += decoded.length;
    }
    return folded;
}

}  // namespace zsync
