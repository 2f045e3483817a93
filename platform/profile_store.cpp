#include "platform/profile_store.h"

#include <sys/stat.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/file_io.h"

namespace platform {

namespace {

namespace stdfs = std::filesystem;

// Beyond this a profile file is not one of the program's: it is not read (nor replaced).
constexpr std::uintmax_t kMaxProfileSize = 4u << 20;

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

struct Entry {
    std::shared_ptr<const ProfileContent> content;
    Identity identity;  // of the file as it was before `content` was read from it
};

std::shared_ptr<const ProfileContent> missing_file() {
    static const auto empty = std::make_shared<const ProfileContent>();
    return empty;
}

std::atomic<std::uint64_t> disk_reads{0};

std::string key_of(const stdfs::path& file) {
    std::error_code ec;
    const stdfs::path absolute = stdfs::absolute(file, ec);
    return (ec ? file : absolute).lexically_normal().string();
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
            own_.erase(key);
            return missing_file();
        }
        const Identity identity(st);
        if (auto own = own_.find(key); own != own_.end()) {
            // The program's own replacement, known by the file as it now stands (once).
            OwnReplacement replacement = std::move(own->second);
            own_.erase(own);
            if (replacement.is(identity)) {
                entries_.insert_or_assign(key, Entry{replacement.content, identity});
                return replacement.content;
            }
        }
        if (auto found = entries_.find(key);
            found != entries_.end() && found->second.identity == identity) {
            return found->second.content;
        }

        // Taken before the read: a change during the read gives a later identity next time.
        ++disk_reads;
        FileRead read = read_regular_file(file, kMaxProfileSize);
        if (read.outcome == FileRead::Outcome::Refused) return nullptr;
        if (read.outcome == FileRead::Outcome::Missing) return missing_file();
        auto content = std::make_shared<ProfileContent>();
        content->exists = true;
        content->document = ProfileDocument::parse(read.bytes);
        content->bytes = std::move(read.bytes);
        if (now_ns() - identity.changed_ns >= kSettledNs) {
            entries_.insert_or_assign(key, Entry{content, identity});
        } else {
            entries_.erase(key);
        }
        return content;
    }

    void replaced(const stdfs::path& file, std::string bytes, ProfileDocument document,
                  std::int64_t modified_ns) {
        const std::string key = key_of(file);
        auto content = std::make_shared<ProfileContent>();
        content->exists = true;
        content->bytes = std::move(bytes);
        content->document = std::move(document);
        const std::lock_guard lock(mutex_);
        entries_.erase(key);
        own_.insert_or_assign(key, OwnReplacement{std::move(content), modified_ns});
    }

  private:
    // The program's replacement of a file, as it left it: its content, and the modification
    // time it gave it. The file as stat shows it next is that replacement when it has that
    // content's size, that very modification time and another change time: any later write
    // gives a file its modification and change time alike, so no later state of the file looks
    // the same (a file system that rounds the time it was given fails the test, and is read).
    struct OwnReplacement {
        std::shared_ptr<const ProfileContent> content;
        std::int64_t modified_ns = 0;
        bool is(const Identity& identity) const {
            return identity.size == static_cast<off_t>(content->bytes.size()) &&
                   identity.modified_ns == modified_ns && identity.changed_ns != modified_ns;
        }
    };

    std::mutex mutex_;
    std::map<std::string, Entry> entries_;       // by the file's absolute path
    std::map<std::string, OwnReplacement> own_;  // the replacements not yet looked at
};

Store& store() {
    static Store the_store;
    return the_store;
}

}  // namespace

std::shared_ptr<const ProfileContent> load_profile(const std::filesystem::path& file) {
    return store().load(file);
}

void note_profile_replaced(const std::filesystem::path& file, std::string bytes,
                           ProfileDocument document, std::int64_t modified_ns) {
    store().replaced(file, std::move(bytes), std::move(document), modified_ns);
}

std::uint64_t profile_disk_reads() {
    return disk_reads.load();
}

}  // namespace platform
