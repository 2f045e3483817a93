#include "sync/case_folding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "sync/utf8.h"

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
        const DecodedCodePoint decoded = decode_utf8(name, at);
        if (decoded.length == 0) {
            folded += name[at++];
            continue;
        }
        append_utf8(fold_case(decoded.code_point), folded);
        at += decoded.length;
    }
    return folded;
}

}  // namespace zsync
