#pragma once
// Reads a trace of a copy to a disk whose sync does not reach its driver (strace with "-y" and
// "-e trace=mkdirat,renameat,renameat2,fsync,syncfs"): which folders took a name (a folder made
// in them, a copy's temporary renamed into them) and were not flushed before the disk's next
// sync or the end.

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace sync_test {

struct FlushedNames {
    int names = 0;                         // names given: folders made and copies named
    std::vector<std::string> not_flushed;  // the folders of names not flushed in time
};

inline FlushedNames flushed_names(const std::vector<std::string>& trace) {
    const std::regex made(R"(mkdirat\(\d+<([^>]*)>, .*\) = 0$)");
    const std::regex named(R"(renameat2?\(\d+<[^>]*>, "\.zemsync~[^"]*", \d+<([^>]*)>, .*\) = 0$)");
    const std::regex flushed(R"(\bfsync\(\d+<([^>]*)>\) = 0$)");
    FlushedNames result;
    std::vector<std::string> waiting;  // folders that took a name since their last flush
    const auto give_up_waiting = [&] {
        result.not_flushed.insert(result.not_flushed.end(), waiting.begin(), waiting.end());
        waiting.clear();
    };
    for (const std::string& line : trace) {
        std::smatch match;
        if (std::regex_search(line, match, made) || std::regex_search(line, match, named)) {
            waiting.push_back(match[1]);
            ++result.names;
        } else if (std::regex_search(line, match, flushed)) {
            waiting.erase(std::remove(waiting.begin(), waiting.end(), match[1].str()),
                          waiting.end());
        } else if (line.find("syncfs(") != std::string::npos) {
            give_up_waiting();
        }
    }
    give_up_waiting();
    return result;
}

}  // namespace sync_test
