#include "sync/compare_table.h"

#include <cstdlib>
#include <unordered_map>

namespace zsync {

std::string name_key(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return key;
}

std::vector<CompareRow> compare_files(const std::vector<platform::files::FileInfo>& source,
                                      const std::vector<platform::files::FileInfo>& destination,
                                      int time_step_seconds) {
    std::vector<CompareRow> rows;
    rows.reserve(source.size() + destination.size());
    std::unordered_map<std::string, std::size_t> dest_by_key;
    dest_by_key.reserve(destination.size());
    for (std::size_t i = 0; i < destination.size(); ++i)
        dest_by_key.emplace(name_key(destination[i].name), i);

    std::vector<bool> matched(destination.size(), false);
    const std::int64_t step = time_step_seconds < 1 ? 1 : time_step_seconds;
    for (const platform::files::FileInfo& file : source) {
        CompareRow row{file.name, file.name, kOnlyInSource, file.size, 0};
        const auto found = dest_by_key.find(name_key(file.name));
        if (found != dest_by_key.end()) {
            const platform::files::FileInfo& dest = destination[found->second];
            matched[found->second] = true;
            row.dest_name = dest.name;
            row.dest_size = dest.size;
            const std::int64_t d = dest.last_write - file.last_write;
            row.status = std::llabs(d) < step ? kSame : d < 0 ? kSourceNewer : kDestinationNewer;
            if (dest.attributes != file.attributes) row.status |= kAttributesDiffer;
            if (dest.size != file.size) row.status |= kSizesDiffer;
        }
        rows.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < destination.size(); ++i) {
        if (matched[i]) continue;
        rows.push_back(
            {destination[i].name, destination[i].name, kOnlyInDestination, 0, destination[i].size});
    }
    return rows;
}

bool should_copy(std::int32_t status) {
    if (status == kOnlyInSource) return true;
    if (status == kOnlyInDestination || status == kSame || status == kAttributesDiffer)
        return false;
    return (status & 3) != kDestinationNewer;
}

}  // namespace zsync
