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

}  // namespace

std::string with_backslash(const std::string& path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/')) return path;
    return path + "\\";
}

SyncOutcome& SyncOutcome::operator+=(const SyncOutcome& other) {
    files_copied += other.files_copied;
    failures += other.failures;
    out_of_space = out_of_space || other.out_of_space;
    failed.insert(failed.end(), other.failed.begin(), other.failed.end());
    return *this;
}

SyncOutcome FolderSyncEngine::sync_folder_tree(const std::string& source,
                                               const std::string& destination) {
    outcome_ = {};
    // The destination root is measured once; copies add to the figure as they go.
    const auto dest_bytes = files_.folder_size(state_.dest_root_path);
    state_.dest_size_mb = dest_bytes ? to_mb(*dest_bytes) : 0;
    time_step_ = files_.time_step_seconds(destination);
    std::optional<platform::files::FolderListing> dest = files_.list(destination);
    if (!dest && files_.folder_exists(destination)) {
        fail(destination);  // there, but it cannot be read: nothing is copied blindly into it
        return outcome_;
    }
    sync_level(source, destination, std::move(dest));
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

void FolderSyncEngine::sync_level(const std::string& source, const std::string& destination,
                                  std::optional<platform::files::FolderListing> dest) {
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
        // A folder the destination lacks: made here, then filled like any other.
        if (const std::error_code ec = files_.create_folder(destination)) {
            fail(destination, ec);
            return;
        }
        dest.emplace();
    }
    sync_level_files(source, destination, compare_files(from->files, dest->files, time_step_));

    std::unordered_map<std::string, const std::string*> dest_folders;
    for (const std::string& name : dest->folders) dest_folders.emplace(name_key(name), &name);
    const std::string from_prefix = with_backslash(source);
    const std::string to_prefix = with_backslash(destination);
    for (const std::string& name : from->folders) {
        const auto found = dest_folders.find(name_key(name));
        std::optional<platform::files::FolderListing> below;
        std::string to = to_prefix + name;
        if (found != dest_folders.end()) {
            to = to_prefix + *found->second;
            below = files_.list(to);
            if (!below) {
                fail(to);
                progress_.yield();
                continue;
            }
        }
        sync_level(from_prefix + name, to, std::move(below));
        progress_.yield();
    }
}

void FolderSyncEngine::sync_level_files(const std::string& source, const std::string& destination,
                                        const std::vector<CompareRow>& rows) {
    const std::string from_prefix = with_backslash(source);
    const std::string to_prefix = with_backslash(destination);
    for (const CompareRow& row : rows) {
        if (should_copy(row.status)) {
            const std::string from = from_prefix + row.name;
            if (const std::error_code ec = files_.copy_file(from, to_prefix + row.dest_name)) {
                fail(from, ec);
            } else {
                ++outcome_.files_copied;
                const double grown =
                    static_cast<double>(row.source_size) -
                    (row.status == kOnlyInSource ? 0.0 : static_cast<double>(row.dest_size));
                state_.dest_size_mb += grown / 1024.0 / 1024.0;
                if (!state_.progress_by_count) show_size_progress();
            }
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

}  // namespace zsync
