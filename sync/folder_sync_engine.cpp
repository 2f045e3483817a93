#include "sync/folder_sync_engine.h"

#include <algorithm>
#include <cerrno>
#include <unordered_map>

namespace zsync {

namespace {

// A batch of copies is named once it holds this many bytes or spans this many folders: the
// folders are held open until then, and a file replaced keeps its old bytes on the disk until
// its copy is named.
constexpr std::uintmax_t kBatchBytes = 64u << 20;
constexpr std::size_t kBatchFolders = 128;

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

bool is_bad_name(std::error_code ec) {
    return ec.category() == std::generic_category() &&
           (ec.value() == EINVAL || ec.value() == EILSEQ || ec.value() == ENAMETOOLONG);
}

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
    case_twins += other.case_twins;
    twins.insert(twins.end(), other.twins.begin(), other.twins.end());
    not_regular += other.not_regular;
    bad_names += other.bad_names;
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
    drop_pending(0);
    unsynced_.clear();
    if (target_there()) {
        time_step_ = files_.time_step_seconds(target.folder());
        const SyncTarget::Entered entered = target.enter_path(destination);
        switch (entered.result) {
            case SyncTarget::Entry::kEntered:
                if (swept_.count(entered.folder->shown()) == 0) sweep({*entered.folder});
                if (sweep_error_) {
                    // A removal that may not be on the disk could still free what a copy is
                    // given: nothing is copied.
                    if (target_there()) fail_folder(source, sweep_error_);
                    break;
                }
                sync_level(source, *entered.folder);
                name_pending();
                forget_swept_below(entered.folder->shown());
                break;
            case SyncTarget::Entry::kGone:
                outcome_.target_gone = true;
                break;
            case SyncTarget::Entry::kClash:
                not_copied(source, true, outcome_.name_clashes);
                break;
            case SyncTarget::Entry::kTwin:
                twin_held_back(source, true);
                break;
            case SyncTarget::Entry::kFailed:
                fail_folder(source, entered.ec);
                break;
        }
        // The result is told once the copies are on the disk, not in the system's memory; the
        // names given before the disk went are put there through the folders held open, if the
        // disk still answers.
        if (!outcome_.target_gone || !unsynced_.empty()) {
            const bool copies_waiting = !unsynced_.empty();
            const std::error_code ec = sync_named();
            // Without copies to fail, what the run made (its folders) is no more sure: the run
            // is incomplete, counted once. Where files failed already (a disk that stopped
            // answering fails every copy, then the sync), the count stays one of files.
            if (ec && !copies_waiting && !outcome_.target_gone && outcome_.failures == 0)
                fail(target.root(), ec);
        }
    }
    drop_pending(0);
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
    const auto folder = files_.open_folder(destination);
    if (!from || !folder) return std::nullopt;
    const auto to = files_.list_in(*folder);
    if (!to) return std::nullopt;
    return compare_files(from->files, to->files, files_.time_step_seconds(*folder));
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

bool FolderSyncEngine::target_there() {
    if (outcome_.target_gone) return false;
    if (target_->present()) return true;
    outcome_.target_gone = true;
    return false;
}

void FolderSyncEngine::clear_leftovers(const std::vector<std::string>& destinations,
                                       const SyncTarget& target) {
    outcome_ = {};
    target_ = &target;
    std::vector<OpenFolder> found;
    for (const std::string& destination : destinations) {
        if (!target_there()) break;
        if (auto folder = target.find_path(destination)) found.push_back(std::move(*folder));
    }
    sweep(found);
    target_ = nullptr;
}

void FolderSyncEngine::sweep(const std::vector<OpenFolder>& folders) {
    bool removed = false;
    for (const OpenFolder& folder : folders) sweep_tree(folder, removed);
    // The removals reach the disk before anything is written: a disk pulled in the middle of the
    // run must not hold a copy's clusters in a temporary's chain.
    if (removed && target_there()) {
        if (const std::error_code ec = files_.sync_disk(target_->folder())) sweep_error_ = ec;
    }
}

void FolderSyncEngine::sweep_tree(const OpenFolder& folder, bool& removed) {
    if (!target_there() || swept_.count(folder.shown()) != 0) return;
    auto listing = files_.list_in(folder);
    if (!listing) return;  // the run reads it again and fails it
    if (remove_temporaries_listed(folder, listing->files)) {
        removed = true;
        // Where the disk's sync does not reach the folder's names, the folder is flushed.
        if (const std::error_code ec = files_.flush_names(folder)) sweep_error_ = ec;
    }
    const std::vector<std::string> below = listing->folders;
    swept_.emplace(folder.shown(), std::move(*listing));
    progress_.yield();
    // One folder open at a time on each level: a tree of many folders holds few open.
    for (const std::string& name : below) {
        std::error_code ec;
        if (const auto next = files_.open_in(folder, name, ec)) sweep_tree(*next, removed);
    }
}

void FolderSyncEngine::forget_swept_below(const std::string& shown) {
    const std::string below = with_backslash(shown);
    for (auto it = swept_.begin(); it != swept_.end();) {
        if (it->first == shown || it->first.rfind(below, 0) == 0)
            it = swept_.erase(it);
        else
            ++it;
    }
}

bool FolderSyncEngine::remove_temporaries_listed(const OpenFolder& folder,
                                                 std::vector<platform::files::FileInfo>& files) {
    const auto leftover = [](const platform::files::FileInfo& file) {
        return platform::files::is_copy_temporary(file.name);
    };
    bool any = false;
    for (const platform::files::FileInfo& file : files) {
        if (!leftover(file)) continue;
        files_.remove_in(folder, file.name);
        any = true;
    }
    files.erase(std::remove_if(files.begin(), files.end(), leftover), files.end());
    return any;
}

std::optional<platform::files::FolderListing> FolderSyncEngine::list_destination(
    const OpenFolder& folder) {
    if (const auto kept = swept_.find(folder.shown()); kept != swept_.end()) {
        platform::files::FolderListing listing = std::move(kept->second);
        swept_.erase(kept);
        return listing;
    }
    auto listing = files_.list_in(folder);
    if (!listing) return std::nullopt;
    remove_temporaries_listed(folder, listing->files);
    return listing;
}

void FolderSyncEngine::sync_level(const std::string& source, const OpenFolder& destination) {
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

    const std::string from_prefix = with_backslash(source);
    for (const std::string& name : from->others) {
        ++outcome_.not_regular;
        fail(from_prefix + name);
    }
    const auto dest = list_destination(destination);
    if (!dest) {
        fail_folder(source);
        return;
    }
    const FolderNames names(*dest);
    const bool apart = keeps_twins_apart(*from, destination);
    sync_level_files(source, destination, from->files, *dest, names, apart);

    // The destination's folders that the report folder no longer has were swept before the
    // run's first copy and are not visited.
    const std::vector<NameMatch> matches = match_names(from->folders, dest->folders, apart);
    for (std::size_t i = 0; i < from->folders.size(); ++i) {
        if (outcome_.target_gone) return;
        const std::string& name = from->folders[i];
        const std::string path = from_prefix + name;
        std::string to = name;
        if (matches[i].kind == NameMatch::kTwin) {
            twin_held_back(path, true);
            progress_.yield();
            continue;
        }
        if (matches[i].kind == NameMatch::kMatched) {
            to = dest->folders[matches[i].dest];
        } else if (names.file(name) || names.other(name)) {
            not_copied(path, true, outcome_.name_clashes);
            progress_.yield();
            continue;
        } else {
            // A folder the destination lacks: made here, then filled like any other. One the
            // disk finds there all the same is another's that the disk takes for this name (by a
            // rule of its own): never entered, so that one report never meets another's.
            if (!target_there()) return;
            if (const std::error_code ec = files_.make_in(destination, name)) {
                if (ec == std::errc::file_exists)
                    twin_held_back(path, true);
                else
                    fail_folder(path, ec);
                progress_.yield();
                continue;
            }
        }
        std::error_code ec;
        const auto below = files_.open_in(destination, to, ec);
        if (below)
            sync_level(path, *below);
        else
            fail_folder(path, ec);
        progress_.yield();
    }
}

void FolderSyncEngine::sync_level_files(const std::string& source, const OpenFolder& destination,
                                        const std::vector<platform::files::FileInfo>& from,
                                        const platform::files::FolderListing& dest,
                                        const FolderNames& names, bool case_apart) {
    const std::string from_prefix = with_backslash(source);
    // A source file that meets a destination folder (or link) of its name is no file to
    // compare.
    const auto meets_other = [&](const platform::files::FileInfo& file) {
        return !names.file(file.name) && (names.folder(file.name) || names.other(file.name));
    };
    std::vector<platform::files::FileInfo> comparable;
    comparable.reserve(from.size());
    for (const platform::files::FileInfo& file : from) {
        if (meets_other(file))
            not_copied(from_prefix + file.name, false, outcome_.name_clashes);
        else
            comparable.push_back(file);
    }
    for (const CompareRow& row : compare_files(comparable, dest.files, time_step_, case_apart)) {
        const std::string file = from_prefix + row.name;
        if (row.twin) {
            twin_held_back(file, false);
        } else if (should_copy(row.status)) {
            // Before every copy: the target is still where the run started (a disk pulled out
            // ends the run here).
            if (!target_there()) return;
            write_copy(file, destination, row);
        } else if (row.status != kOnlyInDestination) {
            ++outcome_.files_up_to_date;
        }
        progress_.yield();
    }
}

void FolderSyncEngine::write_copy(const std::string& from, const OpenFolder& destination,
                                  const CompareRow& row) {
    std::string temporary;
    if (const std::error_code ec = files_.write_copy(from, destination, temporary)) {
        fail(from, ec);
        return;
    }
    if (pending_.empty() || pending_.back().folder.fd() != destination.fd()) ++pending_folders_;
    pending_.push_back({from, destination, temporary, row.dest_name, row.status != kOnlyInSource});
    pending_bytes_ += row.source_size;
    const double grown = static_cast<double>(row.source_size) -
                         (row.status == kOnlyInSource ? 0.0 : static_cast<double>(row.dest_size));
    state_.dest_size_mb += grown / 1024.0 / 1024.0;
    if (!state_.progress_by_count) show_size_progress();
    if (pending_bytes_ >= kBatchBytes || pending_folders_ >= kBatchFolders) name_pending();
}

void FolderSyncEngine::name_pending() {
    if (pending_.empty()) return;
    // Every temporary of the batch is on the disk before any copy takes its name.
    if (!target_there()) {
        drop_pending(0);
        return;
    }
    // The same sync puts the names of the batches before on the disk.
    if (const std::error_code ec = sync_named()) {
        for (const PendingCopy& copy : pending_) fail(copy.from, ec);
        drop_pending(0);
        return;
    }
    std::vector<bool> named(pending_.size(), false);
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Before every name: the target is still where the run started.
        if (!target_there()) {
            remove_temporaries(i);
            break;
        }
        const PendingCopy& copy = pending_[i];
        if (const std::error_code ec =
                files_.name_copy(copy.folder, copy.temporary, copy.name, copy.replace)) {
            // A new name the disk took for an entry it holds: a twin by the disk's own rule.
            if (!copy.replace && ec == std::errc::file_exists)
                twin_held_back(copy.from, false);
            else
                fail(copy.from, ec);
            files_.remove_in(copy.folder, copy.temporary);
        } else {
            named[i] = true;
        }
        progress_.yield();
    }
    // The names given are flushed, also when the disk went in the middle.
    flush_names(named);
    drop_pending(pending_.size());
}

std::error_code FolderSyncEngine::sync_named() {
    const std::error_code ec = files_.sync_disk(target_->folder());
    if (ec) {
        for (const std::string& from : unsynced_) fail(from, ec);
    } else {
        outcome_.files_copied += static_cast<std::int64_t>(unsynced_.size());
    }
    unsynced_.clear();
    return ec;
}

void FolderSyncEngine::flush_names(const std::vector<bool>& named) {
    // The copies of one folder follow one another in the batch.
    for (std::size_t first = 0, end = 0; first < pending_.size(); first = end) {
        const int folder = pending_[first].folder.fd();
        end = first;
        bool any_named = false;
        while (end < pending_.size() && pending_[end].folder.fd() == folder)
            any_named = named[end++] || any_named;
        if (!any_named) continue;
        const std::error_code ec = files_.flush_names(pending_[first].folder);
        // Names that may not be on the disk are no copies the operator can count on.
        for (std::size_t i = first; i < end; ++i) {
            if (!named[i]) continue;
            if (ec)
                fail(pending_[i].from, ec);
            else
                unsynced_.push_back(pending_[i].from);
        }
    }
}

void FolderSyncEngine::remove_temporaries(std::size_t from_index) {
    // What cannot be named goes; on a disk that is gone this fails, and the next run removes
    // the temporaries left.
    for (std::size_t i = from_index; i < pending_.size(); ++i)
        files_.remove_in(pending_[i].folder, pending_[i].temporary);
}

void FolderSyncEngine::drop_pending(std::size_t from_index) {
    remove_temporaries(from_index);
    pending_.clear();
    pending_folders_ = 0;
    pending_bytes_ = 0;
}

bool FolderSyncEngine::keeps_twins_apart(const platform::files::FolderListing& source,
                                         const OpenFolder& destination) {
    if (!has_case_twins(file_names(source.files)) && !has_case_twins(source.folders)) return false;
    return files_.keeps_case_apart(destination).value_or(false);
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

void FolderSyncEngine::fail(const std::string& path, std::error_code ec, std::int64_t count) {
    outcome_.failures += count;
    if (is_out_of_space(ec)) outcome_.out_of_space = true;
    if (is_bad_name(ec)) ++outcome_.bad_names;
    outcome_.failed.push_back(path);
}

void FolderSyncEngine::fail_folder(const std::string& path, std::error_code ec) {
    fail(path, ec, std::max<std::int64_t>(1, count_files(path)));
}

void FolderSyncEngine::twin_held_back(const std::string& path, bool folder) {
    outcome_.twins.push_back(path);
    not_copied(path, folder, outcome_.case_twins);
}

void FolderSyncEngine::not_copied(const std::string& path, bool folder, std::int64_t& reason) {
    ++reason;
    if (folder)
        fail_folder(path);
    else
        fail(path);
}

}  // namespace zsync
