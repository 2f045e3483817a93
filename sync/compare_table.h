#pragma once
// The comparison of one source folder level with one destination folder level, and which of
// its rows are copied.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs.h"

namespace zsync {

// Statuses of a row: one of the first five, the bits added to 0, 1 or 2.
inline constexpr std::int32_t kOnlyInSource = -2;
inline constexpr std::int32_t kOnlyInDestination = -1;
inline constexpr std::int32_t kSame = 0;
inline constexpr std::int32_t kSourceNewer = 1;
inline constexpr std::int32_t kDestinationNewer = 2;
inline constexpr std::int32_t kSizesDiffer = 4;
inline constexpr std::int32_t kAttributesDiffer = 8;

struct CompareRow {
    std::string name;       // as the source names it (the destination's name for -1 rows)
    std::string dest_name;  // the destination's file of that name (letter case may differ)
    std::int32_t status = 0;
    std::uintmax_t source_size = 0;
    std::uintmax_t dest_size = 0;
    // Another source file whose name differs only in letter case took the destination's name:
    // this one is not copied (status -2, whatever the destination holds).
    bool twin = false;
    bool operator==(const CompareRow&) const = default;
};

// How each of a level's source names meets the destination's names (see match_names).
struct NameMatch {
    enum Kind { kNew, kMatched, kTwin } kind = kNew;
    std::size_t dest = 0;  // kMatched: the index of the destination's name
};

// Names match without regard to letter case, a name of the same case first: "Report.zem" meets
// "Report.zem" before "REPORT.zem". Each destination name is met by one source name at most;
// a source name whose letter-case twin (an earlier one, or one of the same case as the
// destination's) already took the place is kTwin, so one file never overwrites another. Where
// the destination keeps such names apart (`case_apart`), twins are no hazard: each meets a
// destination name of its own or is new.
std::vector<NameMatch> match_names(const std::vector<std::string>& source,
                                   const std::vector<std::string>& destination,
                                   bool case_apart = false);

// Whether two of the names differ only in letter case.
bool has_case_twins(const std::vector<std::string>& names);

// Every source file in its order, then every file only the destination holds, in its order.
// Names match as match_names says. Times count in whole seconds; two times closer
// than `time_step_seconds` are the same (2 on FAT file systems, which store even seconds).
std::vector<CompareRow> compare_files(const std::vector<platform::files::FileInfo>& source,
                                      const std::vector<platform::files::FileInfo>& destination,
                                      int time_step_seconds = 1, bool case_apart = false);

// The names of the files.
std::vector<std::string> file_names(const std::vector<platform::files::FileInfo>& files);

// A row is copied when the destination lacks the file, the source is newer, or the times are
// the same and the sizes differ; attributes alone never copy, a newer destination file stays.
bool should_copy(std::int32_t status);

// Names as compared: in one normal form, the canonical decomposition (see
// sync/canonical_decomposition.h), whether a name was written composed or decomposed (a disk may
// store it either way), and every letter folded to one case by Unicode's simple case folding (see
// sync/case_folding.h), fullwidth and accented letters as much as ASCII ones.
std::string name_key(const std::string& name);

}  // namespace zsync
