#include "sync/folder_sync_engine.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>

namespace zsync {

namespace {

double clamped_percent(double value) {
    if (!(value > 0)) return 0;  // also NaN
    return std::min(value, 100.0);
}

bool is_out_of_space(std::error_code ec) {
    return ec == std::errc::no_space_on_device ||
           (ec.category() == std::generic_category() && ec.value() == EDQUOT);
}

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

}  // namespace

std::string with_backslash(const std::string& path) {
    if (!path.empty() && is_separator(path.back())) return path;
    return path + "\\";
}

std::string parent_folder(const std::string& path) {
    std::size_t end = path.size();
    while (end > 0 && is_separator(path[end - 1])) --end;
    std::size_t slash = end;
    while (slash > 0 && !is_separator(path[slash - 1])) --slash;
    if (slash == 0) return {};
    std::string parent = path.substr(0, slash);
    while (parent.size() > 1 && is_separator(parent.back()) && parent[parent.size() - 2] != ':')
        parent.pop_back();
    return parent;
}

SyncOutcome& SyncOutcome::operator+=(const SyncOutcome& other) {
    files_copied += other.files_copied;
    files_up_to_date += other.files_up_to_date;
    failures += other.failures;
    name_clashes += other.name_clashes;
    out_of_space = out_of_space || other.out_of_space;
    target_gone = target_gone || other.target_gone;
    files_not_copied += other.files_not_copied;
    failed.insert(failed.end(), other.failed.begin(), other.failed.end());
    return *this;
}

SyncOutcome FolderSyncEngine::sync_folder_tree(const std::string& source,
                                               const std::string& destination,
                                               const SyncTarget& target) {
    outcome_ = {};
    target_ = &target;
    if (target.present()) {
        // The destination root is measured once; copies add to the figure as they go.
        const auto dest_bytes = files_.folder_size(state_.dest_root_path);
        state_.dest_size_mb = dest_bytes ? to_mb(*dest_bytes) : 0;
        time_step_ = files_.time_step_seconds(target.root());
        std::optional<platform::files::FolderListing> dest;
        bool ready = true;
        if (files_.folder_exists(destination)) {
            ready = on_target(destination);
            if (ready) dest = files_.list(destination);
            if (ready && !dest) {
                fail(destination);  // there, but it cannot be read: nothing is copied blindly
                ready = false;
            }
        }
        if (ready) sync_level(source, destination, std::move(dest));
    } else {
        outcome_.target_gone = true;
    }
    if (outcome_.target_gone) {
        outcome_.files_not_copied = std::max<std::int64_t>(
            0, count_files(source) - outcome_.files_copied - outcome_.files_up_to_date);
    }
    target_ = nullptr;
    return outcome_;
}

std::optional<std::vector<CompareRow>> FolderSyncEngine::compare_folder_files(
    const std::string& source, const std::string& destination) {
    const auto from = files_.list(source);
    const auto to = files_.list(destination);
    if (!from || !to) return std::nullopt;
    return compare_files(from->files, to->files, files_.time_step_seconds(destination));
}

void FolderSyncEngine::count_subfolders(const std::string& path) {
    const auto listing = files_.list(path);
    if (!listing) return;
    for (const std::string& name : listing->folders) {
        ++state_.subfolder_total;
        count_subfolders(with_backslash(path) + name);
    }
}

std::int64_t FolderSyncEngine::count_files(const std::string& path) {
    const auto listing = files_.list(path);
    if (!listing) return 0;
    auto count = static_cast<std::int64_t>(listing->files.size());
    for (const std::string& name : listing->folders)
        count += count_files(with_backslash(path) + name);
    return count;
}

bool FolderSyncEngine::on_target(const std::string& folder) {
    if (outcome_.target_gone) return false;
    if (target_->holds(folder)) return true;
    if (target_->present())
        fail(folder);  // moved off the target's device, or gone alone
    else
        outcome_.target_gone = true;
    return false;
}

void FolderSyncEngine::sync_level(const std::string& source, const std::string& destination,
                                  std::optional<platform::files::FolderListing> dest) {
    if (outcome_.target_gone) return;
    const auto from = files_.list(source);
    if (!from) {
        fail(source);
        return;
    }
    if (state_.progress_by_count) {
        for (std::size_t i = 0; i < from->folders.size(); ++i) {
            ++state_.subfolders_done;
            show_count_progress();
        }
    } else {
        show_size_progress();
    }

    if (!dest) {
        // A folder the destination lacks: made here, one level in a folder of the target, then
        // filled like any other.
        if (!on_target(parent_folder(destination))) return;
        if (const std::error_code ec = files_.create_folder(destination)) {
            fail(destination, ec);
            return;
        }
        dest.emplace();
    }
    const FolderNames names(*dest);
    sync_level_files(source, destination, from->files, *dest, names);

    const std::string from_prefix = with_backslash(source);
    const std::string to_prefix = with_backslash(destination);
    for (const std::string& name : from->folders) {
        if (outcome_.target_gone) return;
        std::optional<platform::files::FolderListing> below;
        std::string to = to_prefix + name;
        if (const auto existing = names.folder(name)) {
            to = to_prefix + *existing;
            if (!on_target(to)) continue;
            below = files_.list(to);
            if (!below) {
                fail(to);
                progress_.yield();
                continue;
            }
        } else if (names.file(name)) {
            clash(from_prefix + name);
            progress_.yield();
            continue;
        }
        sync_level(from_prefix + name, to, std::move(below));
        progress_.yield();
    }
}

void FolderSyncEngine::sync_level_files(const std::string& source, const std::string& destination,
                                        const std::vector<platform::files::FileInfo>& from,
                                        const platform::files::FolderListing& dest,
                                        const FolderNames& names) {
    const std::string from_prefix = with_backslash(source);
    const std::string to_prefix = with_backslash(destination);
    // A source file that meets a destination folder of its name is no file to compare.
    const auto meets_folder = [&](const platform::files::FileInfo& file) {
        return !dest.folders.empty() && !names.file(file.name) && names.folder(file.name);
    };
    std::vector<platform::files::FileInfo> comparable;
    const bool clashes = std::any_of(from.begin(), from.end(), meets_folder);
    if (clashes) {
        for (const platform::files::FileInfo& file : from) {
            if (meets_folder(file))
                clash(from_prefix + file.name);
            else
                comparable.push_back(file);
        }
    }
    std::optional<platform::files::FolderId> verified;  // the folder as the last check found it
    for (const CompareRow& row :
         compare_files(clashes ? comparable : from, dest.files, time_step_)) {
        if (should_copy(row.status)) {
            // Before every file: the folder is still the one found on the target (a disk pulled
            // out or a drive letter moved shows here), else the whole check decides.
            const auto now = files_.folder_id(destination);
            if (!verified || !now || *now != *verified) {
                if (!on_target(destination)) return;
                verified = now;
            }
            const std::string file = from_prefix + row.name;
            if (const std::error_code ec = files_.copy_file(file, to_prefix + row.dest_name)) {
                fail(file, ec);
            } else {
                ++outcome_.files_copied;
                const double grown =
                    static_cast<double>(row.source_size) -
                    (row.status == kOnlyInSource ? 0.0 : static_cast<double>(row.dest_size));
                state_.dest_size_mb += grown / 1024.0 / 1024.0;
                if (!state_.progress_by_count) show_size_progress();
            }
        } else if (row.status != kOnlyInDestination) {
            ++outcome_.files_up_to_date;
        }
        progress_.yield();
    }
}

void FolderSyncEngine::show_count_progress() {
    if (state_.subfolder_total > 0) {
        progress_.show_progress(clamped_percent(static_cast<double>(state_.subfolders_done) /
                                                static_cast<double>(state_.subfolder_total) * 100));
    }
    progress_.yield();
}

void FolderSyncEngine::show_size_progress() {
    if (state_.source_size_mb > 0)
        progress_.show_progress(clamped_percent(state_.dest_size_mb / state_.source_size_mb * 100));
    progress_.yield();
}

void FolderSyncEngine::fail(const std::string& path, std::error_code ec) {
    ++outcome_.failures;
    if (is_out_of_space(ec)) outcome_.out_of_space = true;
    outcome_.failed.push_back(path);
}

void FolderSyncEngine::clash(const std::string& path) {
    ++outcome_.name_clashes;
    fail(path);
}

}  // namespace zsync
