#include "platform/profile_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace platform {

namespace {

namespace stdfs = std::filesystem;

// What tells one state of a file from another: any write or replacement changes one of these.
struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;

    explicit Identity(const struct stat& st)
        : device(st.st_dev),
          inode(st.st_ino),
          size(st.st_size),
          modified_ns(st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec),
          changed_ns(st.st_ctim.tv_sec * 1'000'000'000LL + st.st_ctim.tv_nsec) {}
    bool operator==(const Identity&) const = default;
};

// The identity of a file taken this long after its last change tells every later change:
// that change has a later change time. Taken sooner, a change within the same tick of the
// file system's clock and of the same size would look the same, so the file is read again.
constexpr std::int64_t kSettledNs = 1'000'000'000;

std::int64_t now_ns() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// What the program knows of one file.
struct Entry {
    std::shared_ptr<const ProfileContent> content;
    std::optional<Identity> on_disk;  // of the file that holds `content`
    bool settled = false;             // on_disk was taken long enough after the last change

    void record(const Identity& identity) {
        on_disk = identity;
        settled = now_ns() - identity.changed_ns >= kSettledNs;
    }
};

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<std::string> read_all(int fd) {
    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) return bytes;
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

void sync_folder(const stdfs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

stdfs::path folder_of(const stdfs::path& file) {
    return file.parent_path().empty() ? stdfs::path(".") : file.parent_path();
}

std::string key_of(const stdfs::path& file) {
    std::error_code ec;
    const stdfs::path absolute = stdfs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
}

std::shared_ptr<const ProfileContent> missing_file() {
    static const auto empty = std::make_shared<const ProfileContent>();
    return empty;
}

class Store {
  public:
    std::shared_ptr<const ProfileContent> load(const stdfs::path& file) {
        const std::string key = key_of(file);
        const std::lock_guard lock(mutex_);
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            if (errno != ENOENT && errno != ENOTDIR) return nullptr;
            entries_.erase(key);
            return missing_file();
        }
        if (!S_ISREG(st.st_mode)) return nullptr;
        if (auto found = entries_.find(key); found != entries_.end() && found->second.settled &&
                                             found->second.on_disk == Identity(st)) {
            return found->second.content;
        }

        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return nullptr;
        const bool identified = ::fstat(fd, &st) == 0;
        std::optional<std::string> bytes = read_all(fd);
        ::close(fd);
        if (!identified || !bytes) return nullptr;
        auto content = std::make_shared<ProfileContent>();
        content->exists = true;
        content->document = ProfileDocument::parse(*bytes);
        content->bytes = std::move(*bytes);
        Entry& entry = entries_[key];
        entry.content = content;
        entry.record(Identity(st));
        return content;
    }

    bool store(const stdfs::path& file, std::string bytes, ProfileDocument document) {
        const std::optional<Identity> on_disk = replace(file, bytes);
        const std::string key = key_of(file);
        const std::lock_guard lock(mutex_);
        if (!on_disk) {
            entries_.erase(key);  // whatever the disk holds now is read again
            return false;
        }
        auto content = std::make_shared<ProfileContent>();
        content->exists = true;
        content->bytes = std::move(bytes);
        content->document = std::move(document);
        Entry& entry = entries_[key];
        entry.content = std::move(content);
        entry.record(*on_disk);
        return true;
    }

  private:
    // Replaces `file` by `bytes` through a temporary file in the same folder: the data is on
    // disk before the new name is. The identity of the new file, or nothing when the
    // replacement failed (the old file stays as it was).
    static std::optional<Identity> replace(const stdfs::path& file, std::string_view bytes) {
        const stdfs::path folder = folder_of(file);
        std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
        const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        struct stat old {};
        const bool existed = ::stat(file.c_str(), &old) == 0;
        const mode_t mode = existed ? (old.st_mode & 07777) : 0644;
        struct stat written {};
        const bool durable = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) &&
                             ::fdatasync(fd) == 0 && ::fstat(fd, &written) == 0;
        const bool closed = ::close(fd) == 0;
        if (!durable || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
            ::unlink(temp.c_str());
            return std::nullopt;
        }
        if (!existed) sync_folder(folder);
        struct stat now {};
        if (::stat(file.c_str(), &now) != 0 || now.st_ino != written.st_ino) return std::nullopt;
        return Identity(now);
    }

    std::mutex mutex_;
    std::map<std::string, Entry> entries_;  // by the file's absolute path
};

Store& store() {
    static Store instance;
    return instance;
}

}  // namespace

std::shared_ptr<const ProfileContent> load_profile(const std::filesystem::path& file) {
    return store().load(file);
}

bool store_profile(const std::filesystem::path& file, std::string bytes, ProfileDocument document) {
    return store().store(file, std::move(bytes), std::move(document));
}

}  // namespace platform
