#pragma once
// Names that differ only in letter case in a report folder, a pair of files and a pair of
// folders, and what a disk that holds one name of each keeps of them.

#include <map>
#include <string>
#include <vector>

#include "tests/sync/sync_fixtures.h"

namespace sync_test {

struct CaseTwins {
    const char* what;
    std::map<std::string, std::string> source;  // the files below the report folder, by path
    // What a disk that holds one name of each keeps: the first of the pair (sorted by bytes,
    // the upper-case name comes first), untouched by the other.
    std::map<std::string, std::string> kept;
    const char* held_back;  // the other, below the report folder
};

inline std::vector<CaseTwins> case_twins() {
    return {
        {"two files",
         {{"Report.zem", "upper case"}, {"report.zem", "lower"}},
         {{"Report.zem", "upper case"}},
         "report.zem"},
        {"two folders",
         {{"Day/a.zem", "Day"}, {"day/a.zem", "day, longer"}},
         {{"Day/a.zem", "Day"}},
         "day"},
    };
}

// What a run from the report folder `source` (Windows-style) says of the other of the pair.
inline std::string twin_left_out_text(const CaseTwins& twins, const std::string& source) {
    return "同步未完成: 1 个文件或文件夹未能复制\r\n"
           "其中 1 个在目标磁盘上与另一名称视为同名,未复制:\r\n    " +
           source + "\\" + twins.held_back;
}

// Puts the files (relative path, bytes) below `folder`.
inline void put_files(const fs::path& folder, const std::map<std::string, std::string>& files) {
    for (const auto& [path, bytes] : files) put_file(folder / path, bytes);
}

}  // namespace sync_test
