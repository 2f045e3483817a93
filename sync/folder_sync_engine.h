#pragma once
// Copies a report folder tree to a removable disk, one way and incrementally: a file is copied
// when the destination lacks it, when the source copy is newer, or when both carry the same
// time but differ in size. A newer destination file is never replaced and nothing is ever
// deleted (but the temporaries of its own copies that were cut off, see below). Each folder is
// read once per run on each side; a destination folder that is missing is created and filled
// file by file. Names match without regard to letter case, files and folders alike (see
// match_names): a file that meets a folder of the same name (or a folder a file) is a failed entry,
// and so is a name whose letter-case twin took its place, unless the target keeps such names apart.
// No link is followed on either side. The engine writes only through the folders it holds open on
// its target (see SyncTarget) and ends the run when the target is gone. It moves the progress
// and yields after every step, so the window and the disk watcher stay live.
//
// Before its first copy a run removes every temporary that a cut-off copy left anywhere below
// its destination (also in folders the report folder no longer has) and puts the removal on the
// disk. On FAT a temporary cut off by a pulled disk may hold a cluster chain longer than its
// size that runs on into clusters the disk counts as free: a copy written first may be given
// them, and removing the temporary afterwards would free them under the copy.
//
// The copies reach the disk at its own pace, in batches: every copy of a batch is written to a
// temporary, the disk is synced once, and only then does each take its name; each folder that
// took names is then flushed where the disk's sync does not reach them (a file system in user
// space), and the disk is synced again at the end. No name ever leads to bytes that are not on
// the disk yet, no result is told before the names are there, and a disk pulled out between the
// two steps holds only temporaries, which the next run removes. A copy counts as copied only once
// a flush of its folder and a sync of the disk after its name succeeded (also when the disk went
// in the middle: the names already given are flushed and synced through the folders held open);
// a copy that takes a name the destination did not list never replaces anything, so a name the
// disk takes for another's (by a rule of letter case the program did not foresee) fails the copy.

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/fs.h"
#include "sync/compare_table.h"
#include "sync/sync_files.h"
#include "sync/sync_state.h"
#include "sync/sync_target.h"

namespace zsync {

// Where the engine shows its progress and lets pending events run.
class SyncProgress {
  public:
    virtual ~SyncProgress() = default;
    virtual void show_progress(double percent) = 0;  // 0 to 100
    virtual void yield() = 0;
};

// What a run did.
struct SyncOutcome {
    std::int64_t files_copied = 0;
    std::int64_t files_up_to_date = 0;  // files the destination held as they are, or newer
    // Files not copied and folders that could not be read; a folder that could not be made or
    // entered counts the files it holds (one when it holds none).
    std::int64_t failures = 0;
    // Of the failures: a file met a folder (or a link) of its name, or a folder a file.
    std::int64_t name_clashes = 0;
    // Of the failures: another name took the one the target's disk holds for both (one that
    // differs only in letter case or in the form of its accented letters, or one the disk folds
    // by a rule of its own).
    std::int64_t case_twins = 0;
    std::vector<std::string> twins;  // the source paths of those held back, in order
    // Of the failures: links, pipes and devices of the report folder, never followed or copied.
    std::int64_t not_regular = 0;
    // Of the failures: names the target's file system cannot hold.
    std::int64_t bad_names = 0;
    bool out_of_space = false;  // at least one copy found the destination full
    bool target_gone = false;   // the target went in the middle of the run, which ended there
    // When the target went: the source's files that were neither copied nor up to date.
    std::int64_t files_not_copied = 0;
    std::vector<std::string> failed;  // the paths that failed, in order

    SyncOutcome& operator+=(const SyncOutcome& other);
    bool complete() const { return failures == 0 && !target_gone; }
};

class FolderSyncEngine {
  public:
    FolderSyncEngine(SyncState& state, SyncFiles& files, SyncProgress& progress)
        : state_(state), files_(files), progress_(progress) {}

    // One run: brings the tree under `destination` (the target's root or a folder below it,
    // whose missing levels are made) up to date with the tree under `source`, then puts what
    // it wrote on the target's disk. Before it the caller sets dest_root_path, dest_size_mb,
    // progress_by_count and source_size_mb, and for count progress subfolder_total. It changes
    // dest_size_mb and subfolders_done.
    SyncOutcome sync_folder_tree(const std::string& source, const std::string& destination,
                                 const SyncTarget& target);

    // Before several runs of this engine into `destinations` (folders of the target, as
    // Windows-style paths; one that is not there yet holds nothing): removes the temporaries of
    // cut-off copies below all of them at once and puts that on the disk, so that no copy of the
    // first run precedes a removal in another's folders. The folders' listings are kept for the
    // runs, which read them no more.
    void clear_leftovers(const std::vector<std::string>& destinations, const SyncTarget& target);

    // The comparison of the two folders' files (one level); nullopt when either cannot be read.
    std::optional<std::vector<CompareRow>> compare_folder_files(const std::string& source,
                                                                const std::string& destination);

    // Adds the number of subfolders at any depth below `path` to subfolder_total.
    void count_subfolders(const std::string& path);

    // The number of files at any depth below `path` (0 when it cannot be read).
    std::int64_t count_files(const std::string& path);

  private:
    // A copy whose bytes are written to a temporary and that waits for its name.
    struct PendingCopy {
        std::string from;
        OpenFolder folder;
        std::string temporary;
        std::string name;
        bool replace = false;  // the name is a file the destination listed
    };

    void sync_level(const std::string& source, const OpenFolder& destination);
    void sync_level_files(const std::string& source, const OpenFolder& destination,
                          const std::vector<platform::files::FileInfo>& from,
                          const platform::files::FolderListing& dest, const FolderNames& names,
                          bool case_apart);
    // Writes one copy's temporary and keeps it for the batch's names.
    void write_copy(const std::string& from, const OpenFolder& destination, const CompareRow& row);
    // Puts the batch's temporaries on the disk, then gives each its name. A target gone before
    // that leaves the rest unnamed (their temporaries removed where the disk still answers).
    void name_pending();
    // After the batch's names: each folder that took one is flushed, where the disk's sync does
    // not reach the names (see SyncFiles::flush_names); a copy whose folder cannot be flushed
    // failed, the others wait for the disk's next sync. `named`: which copies of the batch took
    // their names.
    void flush_names(const std::vector<bool>& named);
    // Syncs the disk: the copies named since the last sync are copied when it succeeds and failed
    // when it does not (its failure returned).
    std::error_code sync_named();
    // Removes the temporaries of the batch from `from_index` on (the rest took their names).
    void remove_temporaries(std::size_t from_index);
    void drop_pending(std::size_t from_index);
    // Removes the temporaries that cut-off copies left in `folders` and every folder below them
    // not swept yet, keeping each folder's listing for the run; then flushes the folders that
    // lost one and syncs the disk. A flush or sync that fails is kept in sweep_error_.
    void sweep(const std::vector<OpenFolder>& folders);
    // One folder of the sweep and those below it; `removed`: whether a temporary went.
    void sweep_tree(const OpenFolder& folder, bool& removed);
    // Drops the listings kept for the folder shown as `shown` and those below it (a run's
    // destination once the run is done: those it did not visit).
    void forget_swept_below(const std::string& shown);
    // Removes the copies' temporaries among a folder's files from the disk and from `files`;
    // whether there was one.
    bool remove_temporaries_listed(const OpenFolder& folder,
                                   std::vector<platform::files::FileInfo>& files);
    // Whether the folder keeps apart names that differ only in letter case; asked only of a
    // level whose source holds such twins.
    bool keeps_twins_apart(const platform::files::FolderListing& source,
                           const OpenFolder& destination);
    // The destination's listing without the temporaries an earlier, cut-off copy left there
    // (which are removed): the one the sweep kept, or read now; nullopt when it cannot be read.
    std::optional<platform::files::FolderListing> list_destination(const OpenFolder& folder);
    // Whether the target is still there; when not, the run ends.
    bool target_there();
    void show_count_progress();
    void show_size_progress();
    // `count` entries below `path` failed.
    void fail(const std::string& path, std::error_code ec = {}, std::int64_t count = 1);
    // A source folder none of whose files can reach the destination.
    void fail_folder(const std::string& path, std::error_code ec = {});
    // A file or folder held back: another name took the one the disk holds for both.
    void twin_held_back(const std::string& path, bool folder);
    // A file or folder left out for a reason that `reason` counts.
    void not_copied(const std::string& path, bool folder, std::int64_t& reason);

    SyncState& state_;
    SyncFiles& files_;
    SyncProgress& progress_;
    const SyncTarget* target_ = nullptr;
    SyncOutcome outcome_;
    int time_step_ = 1;
    std::vector<PendingCopy> pending_;
    std::vector<std::string> unsynced_;  // the sources of the copies named since the last sync
    std::size_t pending_folders_ = 0;
    std::uintmax_t pending_bytes_ = 0;
    // The listings of the folders swept and not yet visited by a run, by the path each is shown
    // by (the names on the disk from the target's root down, as the runs open them).
    std::unordered_map<std::string, platform::files::FolderListing> swept_;
    // Why the removal of leftovers could not be put on the disk: no run of this engine copies.
    std::error_code sweep_error_;
};

// The folder that holds `path` (a Windows-style path): "E:\CT报告" for "E:\CT报告\a".
std::string parent_folder(const std::string& path);

// Whether a failure says that the target's file system cannot hold a name (characters it has no
// code for, or too long).
bool is_bad_name(std::error_code ec);

// `path` with a trailing "\" (unchanged when it ends in one).
std::string with_backslash(const std::string& path);

}  // namespace zsync
