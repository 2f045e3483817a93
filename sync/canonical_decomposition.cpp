#include "sync/canonical_decomposition.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "sync/utf8.h"

namespace zsync {
namespace {

struct Decomposition {
    char32_t code_point;
    char32_t parts[4];  // padded with 0
};

// Code points first to last have the canonical combining class `combining_class`.
struct ClassRun {
    char32_t first;
    char32_t last;
    std::uint8_t combining_class;
};

#include "sync/decomposition_table.inc"

// The Hangul syllables, decomposed by rule into a leading consonant, a vowel and perhaps a
// trailing consonant.
constexpr char32_t kSyllableFirst = 0xAC00;
constexpr char32_t kLeadingFirst = 0x1100;
constexpr char32_t kVowelFirst = 0x1161;
constexpr char32_t kTrailingBefore = 0x11A7;
constexpr char32_t kVowels = 21;
constexpr char32_t kTrailings = 28;
constexpr char32_t kSyllables = 19 * kVowels * kTrailings;

// A byte that is no UTF-8, kept apart from every code point (and a starter: class 0).
constexpr char32_t kRawByte = 0x110000;

int combining_class(char32_t code_point) {
    const auto after =
        std::upper_bound(std::begin(kCombiningClasses), std::end(kCombiningClasses), code_point,
                         [](char32_t c, const ClassRun& run) { return c < run.first; });
    if (after == std::begin(kCombiningClasses)) return 0;
    const ClassRun& run = *std::prev(after);
    return code_point <= run.last ? run.combining_class : 0;
}

void decompose(char32_t code_point, std::vector<char32_t>& out) {
    if (code_point >= kSyllableFirst && code_point < kSyllableFirst + kSyllables) {
        const char32_t index = code_point - kSyllableFirst;
        out.push_back(kLeadingFirst + index / (kVowels * kTrailings));
        out.push_back(kVowelFirst + index % (kVowels * kTrailings) / kTrailings);
        if (index % kTrailings != 0) out.push_back(kTrailingBefore + index % kTrailings);
        return;
    }
    const auto found =
        std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), code_point,
                         [](const Decomposition& d, char32_t c) { return d.code_point < c; });
    if (found == std::end(kDecompositions) || found->code_point != code_point) {
        out.push_back(code_point);
        return;
    }
    for (char32_t part : found->parts) {
        if (part != 0) out.push_back(part);
    }
}

}  // namespace

std::string canonical_decomposition(std::string_view name) {
    if (std::all_of(name.begin(), name.end(), [](char c) { return (c & 0x80) == 0; }))
        return std::string(name);
    std::vector<char32_t> code_points;
    code_points.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const DecodedCodePoint decoded = decode_utf8(name, at);
        if (decoded.length == 0) {
            code_points.push_back(kRawByte + static_cast<unsigned char>(name[at++]));
            continue;
        }
        decompose(decoded.code_point, code_points);
        at += decoded.length;
    }
    // Each run of combining marks in the order of their classes; marks of one class keep theirs.
    for (auto run = code_points.begin(); run != code_points.end();) {
        if (*run >= kRawByte || combining_class(*run) == 0) {
            ++run;
            continue;
        }
        const auto end = std::find_if(run, code_points.end(), [](char32_t c) {
            return c >= kRawByte || combining_class(c) == 0;
        });
        std::stable_sort(run, end, [](char32_t a, char32_t b) {
            return combining_class(a) < combining_class(b);
        });
        run = end;
    }
    std::string decomposed;
    decomposed.reserve(name.size() + name.size() / 2);
    for (char32_t c : code_points) {
        if (c >= kRawByte)
            decomposed += static_cast<char>(c - kRawByte);
        else
            append_utf8(c, decomposed);
    }
    return decomposed;
}

}  // namespace zsync
