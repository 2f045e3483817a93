#include "sync/compare_table.h"

#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

#include "sync/canonical_decomposition.h"
#include "sync/case_folding.h"

namespace zsync {

std::string name_key(const std::string& name) {
    // Folded in the decomposed form, and decomposed again: a letter's folding may itself be
    // decomposed or move a mark among others.
    return canonical_decomposition(fold_case(canonical_decomposition(name)));
}

std::vector<NameMatch> match_names(const std::vector<std::string>& source,
                                   const std::vector<std::string>& destination, bool case_apart) {
    std::unordered_map<std::string, std::size_t> exact;
    std::unordered_map<std::string, std::vector<std::size_t>> by_key;
    for (std::size_t i = 0; i < destination.size(); ++i) {
        exact.emplace(destination[i], i);
        by_key[name_key(destination[i])].push_back(i);
    }
    std::vector<NameMatch> matches(source.size());
    std::vector<bool> claimed(destination.size(), false);
    std::unordered_set<std::string> keys_taken;
    // Names of the same case first, so that a twin never takes another's file.
    std::vector<bool> done(source.size(), false);
    for (std::size_t i = 0; i < source.size(); ++i) {
        const auto found = exact.find(source[i]);
        if (found == exact.end()) continue;
        matches[i] = {NameMatch::kMatched, found->second};
        claimed[found->second] = true;
        keys_taken.insert(name_key(source[i]));
        done[i] = true;
    }
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (done[i]) continue;
        const std::string key = name_key(source[i]);
        if (!keys_taken.insert(key).second && !case_apart) {
            matches[i].kind = NameMatch::kTwin;
            continue;
        }
        const auto candidates = by_key.find(key);
        if (candidates == by_key.end()) continue;  // new
        for (std::size_t j : candidates->second) {
            if (claimed[j]) continue;
            matches[i] = {NameMatch::kMatched, j};
            claimed[j] = true;
            break;
        }
    }
    return matches;
}

bool has_case_twins(const std::vector<std::string>& names) {
    std::unordered_set<std::string> keys;
    keys.reserve(names.size());
    for (const std::string& name : names) {
        if (!keys.insert(name_key(name)).second) return true;
    }
    return false;
}

std::vector<std::string> file_names(const std::vector<platform::files::FileInfo>& files) {
    std::vector<std::string> names;
    names.reserve(files.size());
    for (const auto& file : files) names.push_back(file.name);
    return names;
}

std::vector<CompareRow> compare_files(const std::vector<platform::files::FileInfo>& source,
                                      const std::vector<platform::files::FileInfo>& destination,
                                      int time_step_seconds, bool case_apart) {
    std::vector<CompareRow> rows;
    rows.reserve(source.size() + destination.size());
    const std::vector<NameMatch> matches =
        match_names(file_names(source), file_names(destination), case_apart);

    std::vector<bool> matched(destination.size(), false);
    const std::int64_t step = time_step_seconds < 1 ? 1 : time_step_seconds;
    for (std::size_t i = 0; i < source.size(); ++i) {
        const platform::files::FileInfo& file = source[i];
        CompareRow row{file.name, file.name, kOnlyInSource, file.size, 0};
        row.twin = matches[i].kind == NameMatch::kTwin;
        if (matches[i].kind == NameMatch::kMatched) {
            const platform::files::FileInfo& dest = destination[matches[i].dest];
            matched[matches[i].dest] = true;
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
