#pragma once
// Equipment of the sync tests: a fake mount table, report trees with chosen times, and file
// operations that fail where a test says.

#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/drives.h"
#include "sync/folder_sync_engine.h"
#include "sync/sync_files.h"
#include "sync/sync_target.h"
#include "tests/support/temp_folder.h"

namespace sync_test {

namespace fs = std::filesystem;

// Removable disks as folders of the test, each with the free space the test gives it.
class FakeDriveSource : public platform::drives::DriveSource {
  public:
    struct Disk {
        fs::path mount_point;
        std::uint64_t free_bytes = 0;
        // false: the disk went and its mount point is a bare folder (still listed, as in the
        // moment before the mount table follows).
        bool mounted = true;
    };
    std::vector<Disk> disks;
    bool readable = true;

    // A folder of the test stands for the disk; its device is the one its files have.
    static std::uint64_t device_of(const fs::path& folder) {
        struct stat st {};
        return ::stat(folder.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_dev) : 0;
    }
    std::optional<std::vector<platform::drives::RemovableMount>> removable_mounts() override {
        if (!readable) return std::nullopt;
        std::vector<platform::drives::RemovableMount> mounts;
        // Each disk shows a folder of its own of the test's file system.
        for (const Disk& d : disks)
            mounts.push_back(
                {d.mount_point, "vfat", device_of(d.mount_point), d.mount_point.string()});
        return mounts;
    }
    bool mounted(const platform::drives::RemovableMount& mount) override {
        for (const Disk& d : disks) {
            if (d.mount_point == mount.mount_point)
                return d.mounted && device_of(d.mount_point) == mount.device;
        }
        return false;
    }
    std::optional<platform::drives::DiskSpace> space(const fs::path& folder) override {
        for (const Disk& d : disks) {
            const auto relative = folder.lexically_normal().lexically_relative(d.mount_point);
            if (!relative.empty() && *relative.begin() != "..")
                return platform::drives::DiskSpace{d.free_bytes, d.free_bytes * 2, d.free_bytes};
        }
        return platform::drives::DiskSpace{1ull << 40, 1ull << 41, 1ull << 40};
    }
};

// Installs a fake source for the test's life (the system's comes back afterwards).
class ScopedFakeDrives {
  public:
    ScopedFakeDrives() {
        auto fake = std::make_unique<FakeDriveSource>();
        source_ = fake.get();
        platform::drives::set_drive_source(std::move(fake));
    }
    ~ScopedFakeDrives() { platform::drives::set_drive_source(nullptr); }
    FakeDriveSource& operator*() const { return *source_; }
    FakeDriveSource* operator->() const { return source_; }

  private:
    FakeDriveSource* source_;
};

inline constexpr std::int64_t kBaseTime = 1714986000;  // 2024-05-06 09:00:00 UTC

// Writes a file with `bytes` and modification time kBaseTime + `seconds` (nanoseconds too).
inline fs::path put_file(const fs::path& file, const std::string& bytes, std::int64_t seconds = 0,
                         long nanoseconds = 0) {
    test_support::write_bytes(file, bytes);
    const struct timespec times[2] = {{static_cast<time_t>(kBaseTime + seconds), nanoseconds},
                                      {static_cast<time_t>(kBaseTime + seconds), nanoseconds}};
    ::utimensat(AT_FDCWD, file.c_str(), times, 0);
    return file;
}

// Every file below a folder with its bytes, by relative path.
inline std::map<std::string, std::string> tree(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    if (!fs::exists(folder, ec)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] =
                test_support::read_bytes(entry.path());
    }
    return files;
}

// The platform's file operations, with failures and observations where a test wants them.
class ScriptedFiles : public zsync::PlatformSyncFiles {
  public:
    std::map<std::string, std::errc> copy_failures;  // by file name (last part of the path)
    std::errc create_failure{};                      // every folder creation fails with it
    bool fail_creation = false;
    bool fail_removal = false;  // every removal fails (a disk that no longer answers)
    bool fail_sync = false;     // every sync of the disk fails (one that no longer answers)
    std::set<std::string> flush_failures;  // folders (as shown) whose names cannot be flushed
    std::map<std::string, int> listings;   // list() and list_in() calls per path
    std::map<std::string, int> sizes;      // folder_size() calls per path
    // Before a copy's source is read.
    std::function<void(const std::string& from)> before_write;
    // Between the engine's look at the target and a written copy taking its name.
    std::function<void(const std::string& from)> before_copy;
    std::function<void(const std::string& from)> after_copy;  // after a copy took its name
    std::function<void()> after_sync;                         // after each sync of the disk
    std::vector<std::string> copies;  // destination paths of the copies named, in order
    // The calls that change the disk, in order: "make <path>", "write <path>" (a copy's
    // temporary, by the source's name), "name <path>", "remove <path>", "flush <folder>" (its
    // names put on the disk), "sync <root>".
    std::vector<std::string> calls;

    std::optional<platform::files::FolderListing> list(const std::string& folder) override {
        ++listings[folder];
        return PlatformSyncFiles::list(folder);
    }
    std::optional<std::uintmax_t> folder_size(const std::string& folder) override {
        ++sizes[folder];
        return PlatformSyncFiles::folder_size(folder);
    }
    std::optional<platform::files::FolderListing> list_in(
        const zsync::OpenFolder& folder) override {
        ++listings[folder.shown()];
        return PlatformSyncFiles::list_in(folder);
    }
    std::error_code make_in(const zsync::OpenFolder& parent, const std::string& name) override {
        calls.push_back("make " + in(parent, name));
        if (fail_creation) return std::make_error_code(create_failure);
        return PlatformSyncFiles::make_in(parent, name);
    }
    std::error_code write_copy(const std::string& from, const zsync::OpenFolder& folder,
                               std::string& temporary) override {
        if (before_write) before_write(from);
        const std::string source_name = from.substr(from.find_last_of('\\') + 1);
        if (const auto it = copy_failures.find(source_name); it != copy_failures.end())
            return std::make_error_code(it->second);
        calls.push_back("write " + in(folder, source_name));
        const std::error_code ec = PlatformSyncFiles::write_copy(from, folder, temporary);
        if (!ec) written_from[in(folder, temporary)] = from;
        return ec;
    }
    std::error_code name_copy(const zsync::OpenFolder& folder, const std::string& temporary,
                              const std::string& name, bool replace) override {
        const std::string from = written_from[in(folder, temporary)];
        if (before_copy) before_copy(from);
        calls.push_back("name " + in(folder, name));
        const std::error_code ec = PlatformSyncFiles::name_copy(folder, temporary, name, replace);
        if (ec) return ec;
        copies.push_back(in(folder, name));
        if (after_copy) after_copy(from);
        return ec;
    }
    std::error_code remove_in(const zsync::OpenFolder& folder, const std::string& name) override {
        calls.push_back("remove " + in(folder, name));
        if (fail_removal) return std::make_error_code(std::errc::io_error);
        return PlatformSyncFiles::remove_in(folder, name);
    }
    std::error_code flush_names(const zsync::OpenFolder& folder) override {
        calls.push_back("flush " + folder.shown());
        if (flush_failures.count(folder.shown()) != 0)
            return std::make_error_code(std::errc::io_error);
        return PlatformSyncFiles::flush_names(folder);
    }
    std::error_code sync_disk(const zsync::OpenFolder& folder) override {
        calls.push_back("sync " + folder.shown());
        if (fail_sync) return std::make_error_code(std::errc::io_error);
        const std::error_code ec = PlatformSyncFiles::sync_disk(folder);
        if (after_sync) after_sync();
        return ec;
    }

    static std::string in(const zsync::OpenFolder& folder, const std::string& name) {
        return zsync::with_backslash(folder.shown()) + name;
    }

  private:
    std::map<std::string, std::string> written_from;  // the source of each temporary written
};

// A target whose file system matches names without regard to letter case (FAT): a folder made,
// opened or a file copied under a name that differs only in case from an entry there is that
// entry. A disk of a rule of its own compares names by its own disk_key.
class CaseFoldingFiles : public ScriptedFiles {
  public:
    std::optional<zsync::OpenFolder> open_in(const zsync::OpenFolder& parent,
                                             const std::string& name,
                                             std::error_code& ec) override {
        return ScriptedFiles::open_in(parent, as_held(parent, name), ec);
    }
    std::error_code make_in(const zsync::OpenFolder& parent, const std::string& name) override {
        return ScriptedFiles::make_in(parent, as_held(parent, name));
    }
    std::error_code name_copy(const zsync::OpenFolder& folder, const std::string& temporary,
                              const std::string& name, bool replace) override {
        return ScriptedFiles::name_copy(folder, temporary, as_held(folder, name), replace);
    }
    std::optional<bool> keeps_case_apart(const zsync::OpenFolder&) override { return false; }

  protected:
    // A name as the disk compares it.
    virtual std::string disk_key(const std::string& name) const { return zsync::name_key(name); }

  private:
    std::string as_held(const zsync::OpenFolder& folder, const std::string& name) {
        const auto listing = PlatformSyncFiles::list_in(folder);
        if (!listing) return name;
        std::vector<std::string> held = zsync::file_names(listing->files);
        held.insert(held.end(), listing->folders.begin(), listing->folders.end());
        held.insert(held.end(), listing->others.begin(), listing->others.end());
        const std::string key = disk_key(name);
        for (const std::string& entry : held) {
            if (disk_key(entry) == key) return entry;
        }
        return name;
    }
};

// The target of a run, pinned where `root` is now; the test fails when it is no folder.
inline zsync::SyncTarget pinned(zsync::SyncFiles& files, const std::string& root) {
    auto target = zsync::SyncTarget::pin(files, root);
    if (!target) throw std::runtime_error("no target folder at " + root);
    return *target;
}

// Progress recorded; yields counted.
class RecordingProgress : public zsync::SyncProgress {
  public:
    std::vector<double> shown;
    int yields = 0;
    std::function<void()> on_yield;
    void show_progress(double percent) override { shown.push_back(percent); }
    void yield() override {
        ++yields;
        if (on_yield) on_yield();
    }
};

// One run of the engine with the program's own file operations, from `source` to `destination`
// on the target E:\ (pinned where it is now).
inline zsync::SyncOutcome run_on_e(const std::string& source, const std::string& destination) {
    zsync::SyncState state;
    state.dest_root_path = destination;
    RecordingProgress progress;
    zsync::FolderSyncEngine engine(state, zsync::platform_sync_files(), progress);
    return engine.sync_folder_tree(source, destination,
                                   pinned(zsync::platform_sync_files(), "E:\\"));
}

}  // namespace sync_test
