#include "platform/fs_at.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/random.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "platform/fs_internal.h"
#include "platform/paths.h"

namespace platform::files {
namespace {

// A copy's temporary: the marker, six random letters and the ending. No report name carries the
// marker (reports are named "CT_..." and "PT__..."), so a file of that shape is the copy's own
// and no one else's; the short, fixed length leaves room for a copy whose own name is as long as
// a name may be.
constexpr const char kTemporaryPrefix[] = ".zemsync~";
constexpr std::size_t kTemporaryRandom = 6;
constexpr const char kTemporarySuffix[] = ".tmp";
constexpr const char kTemporaryLetters[] =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// The kernel's magic number of file systems driven in user space.
constexpr long kFuseMagic = 0x65735546;

using detail::last_error;

// A file descriptor closed when it goes out of scope.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now; a failing close (a write that could not be completed) is reported.
    std::error_code close() {
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) != 0 ? last_error() : std::error_code{};
    }

  private:
    int fd_;
};

// The answers of a file system that cannot hold permissions (FAT, many in user space): no
// failure of a copy.
bool permissions_unsupported(int error) {
    return error == EPERM || error == ENOSYS || error == EOPNOTSUPP || error == ENOTSUP;
}

// Copies every byte of `in` (of `size` bytes) to `out`: in the kernel where it can, else
// through a buffer.
std::error_code copy_bytes(int in, int out, off_t size) {
    off_t done = 0;
    while (done < size) {
        const ssize_t n = ::sendfile(out, in, nullptr, static_cast<std::size_t>(size - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EINVAL || errno == ENOSYS) && done == 0) break;
        if (n < 0) return last_error();
        if (n == 0) return {};  // the source became shorter
        done += n;
    }
    if (done >= size) return {};
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return last_error();
        if (got == 0) return {};
        for (ssize_t put = 0; put < got;) {
            const ssize_t n = ::write(out, buffer + put, static_cast<std::size_t>(got - put));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return last_error();
            put += n;
        }
    }
}

// A new temporary file in `folder` under a name of fixed, short length (a copy whose own name
// is as long as a name may be still gets one); its descriptor, or -1 with errno set.
int make_temporary_in(int folder, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[kTemporaryRandom];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return -1;
        name = kTemporaryPrefix;
        for (unsigned char r : random)
            name += kTemporaryLetters[r % (sizeof kTemporaryLetters - 1)];
        name += kTemporarySuffix;
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// Opens the source for reading without waiting on it: a pipe put where a report was would
// otherwise hold the copy until something writes into it.
int open_regular_source(std::string_view from, struct stat& st) {
    const int fd = ::open(platform::host_path(from).c_str(),
                          O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISREG(st.st_mode) ? errno : EOPNOTSUPP;
        ::close(fd);
        errno = error;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// A temporary's name with the letters of its random part in the other case: another name
// wherever letter case counts, and still a temporary of the copies (so that one left behind is
// removed like any other); nullopt when the random part holds no letter.
std::optional<std::string> in_other_case(const std::string& temporary) {
    std::string other = temporary;
    const std::size_t start = sizeof kTemporaryPrefix - 1;
    bool changed = false;
    for (std::size_t i = start; i < start + kTemporaryRandom && i < other.size(); ++i) {
        const auto c = static_cast<unsigned char>(other[i]);
        if (!std::isalpha(c)) continue;
        other[i] = static_cast<char>(std::islower(c) ? std::toupper(c) : std::tolower(c));
        changed = true;
    }
    if (!changed) return std::nullopt;
    return other;
}

}  // namespace

namespace detail {

std::optional<OpenFolder> open_host_folder(const std::filesystem::path& host, std::string shown) {
    const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return OpenFolder(fd, std::move(shown));
}

}  // namespace detail

OpenFolder::OpenFolder(int fd, std::string shown)
    : fd_(new int(fd),
          [](const int* owned) {
              ::close(*owned);
              delete owned;
          }),
      shown_(std::move(shown)) {}

std::optional<OpenFolder> open_folder(std::string_view path) {
    return detail::open_host_folder(platform::host_path(path), std::string(path));
}

std::optional<OpenFolder> open_folder_in(const OpenFolder& parent, const std::string& name,
                                         std::error_code& ec) {
    const int fd =
        ::openat(parent.fd(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link where the folder should be answers ELOOP: it is no folder.
        ec = errno == ELOOP ? std::make_error_code(std::errc::not_a_directory) : last_error();
        return std::nullopt;
    }
    ec = {};
    std::string shown = parent.shown();
    if (!shown.empty() && shown.back() != '\\') shown += '\\';
    return OpenFolder(fd, shown + name);
}

std::error_code make_folder_in(const OpenFolder& parent, const std::string& name) {
    // The new folder's name is on the disk before anything is put into the folder.
    if (::mkdirat(parent.fd(), name.c_str(), 0777) == 0) {
        const std::error_code ec = flush_names_in(parent);
        if (ec) ::unlinkat(parent.fd(), name.c_str(), AT_REMOVEDIR);
        return ec;
    }
    return last_error();
}

std::optional<FolderListing> list_folder(const OpenFolder& folder) {
    // The listing reads through a descriptor of its own (closedir closes it).
    const int fd = ::openat(folder.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) ::close(fd);
    return detail::read_listing(dir);
}

std::optional<FolderId> folder_id(const OpenFolder& folder) {
    struct stat st {};
    if (::fstat(folder.fd(), &st) != 0) return std::nullopt;
    FolderId id;
    id.device = static_cast<std::uint64_t>(st.st_dev);
    id.inode = static_cast<std::uint64_t>(st.st_ino);
    return id;
}

namespace {

// Writes the source's bytes, permissions and times into a new temporary of `folder`; with
// `flush` the bytes are on the disk when it returns. A failed write leaves nothing behind.
std::error_code write_temporary(std::string_view from, const OpenFolder& folder,
                                std::string& temporary, bool flush) {
    struct stat st {};
    Fd in(open_regular_source(from, st));
    if (in.get() < 0) return last_error();

    Fd out(make_temporary_in(folder.fd(), temporary));
    if (out.get() < 0) return last_error();

    std::error_code ec = copy_bytes(in.get(), out.get(), st.st_size);
    if (!ec && ::fchmod(out.get(), st.st_mode & 07777) != 0 && !permissions_unsupported(errno))
        ec = last_error();
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (!ec && ::futimens(out.get(), times) != 0) ec = last_error();
    if (!ec && flush && ::fdatasync(out.get()) != 0) ec = last_error();
    if (const std::error_code closed = out.close(); !ec) ec = closed;
    if (ec) ::unlinkat(folder.fd(), temporary.c_str(), 0);
    return ec;
}

// Renames `from` to `to` in `folder` unless the disk takes `to` for an entry it holds (EEXIST).
int rename_no_replace(int folder, const std::string& from, const std::string& to) {
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    // A driver that cannot refuse to replace: the disk is asked for the name first.
    struct stat st {};
    if (::fstatat(folder, to.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT) return -1;
    return ::renameat(folder, from.c_str(), folder, to.c_str());
}

}  // namespace

bool file_system_sync_reaches_disk(const OpenFolder& folder) {
    struct statfs info {};
    if (::fstatfs(folder.fd(), &info) != 0) return false;
    return static_cast<long>(info.f_type) != kFuseMagic;
}

std::error_code write_copy_in(std::string_view from, const OpenFolder& folder,
                              std::string& temporary) {
    return write_temporary(from, folder, temporary, !file_system_sync_reaches_disk(folder));
}

std::error_code name_copy_in(const OpenFolder& folder, const std::string& temporary,
                             const std::string& name, bool replace) {
    struct stat st {};
    if (::fstatat(folder.fd(), temporary.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return last_error();
    const int named = replace
                          ? ::renameat(folder.fd(), temporary.c_str(), folder.fd(), name.c_str())
                          : rename_no_replace(folder.fd(), temporary, name);
    if (named != 0) return last_error();
    // Some file systems give a file the time of the rename; the name keeps the source's time.
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    if (::utimensat(folder.fd(), name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return last_error();
    return {};
}

std::error_code copy_file_into(std::string_view from, const OpenFolder& folder,
                               const std::string& name) {
    std::string temporary;
    // The bytes are on the disk before the name says the copy is there.
    if (const std::error_code ec = write_temporary(from, folder, temporary, true)) return ec;
    if (const std::error_code ec = name_copy_in(folder, temporary, name, true)) {
        // A copy that has its name stays; only a temporary still under its own goes.
        struct stat st {};
        if (::fstatat(folder.fd(), temporary.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            ::unlinkat(folder.fd(), temporary.c_str(), 0);
        return ec;
    }
    return {};
}

bool is_copy_temporary(const std::string& name) {
    const std::string_view prefix = kTemporaryPrefix;
    const std::string_view suffix = kTemporarySuffix;
    if (name.size() != prefix.size() + kTemporaryRandom + suffix.size() ||
        name.compare(0, prefix.size(), prefix) ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix))
        return false;
    const std::string_view letters = kTemporaryLetters;
    return name.substr(prefix.size(), kTemporaryRandom).find_first_not_of(letters) ==
           std::string::npos;
}

std::optional<bool> keeps_case_apart(const OpenFolder& folder) {
    struct statfs info {};
    struct stat st {};
    if (::fstatfs(folder.fd(), &info) == 0 && ::fstat(folder.fd(), &st) == 0 &&
        detail::is_fat_family(static_cast<long>(info.f_type), st.st_dev))
        return false;
    // Asked of the disk itself: a driver in user space may give one file another inode number
    // for every name it is looked up by, so a look-up under the other case says nothing.
    std::string temporary;
    std::optional<std::string> twin;
    for (int attempt = 0; attempt < 100 && !twin; ++attempt) {
        if (!temporary.empty()) ::unlinkat(folder.fd(), temporary.c_str(), 0);
        const int fd = make_temporary_in(folder.fd(), temporary);
        if (fd < 0) return std::nullopt;
        ::close(fd);
        twin = in_other_case(temporary);
    }
    std::optional<bool> apart;
    if (twin) {
        const int fd = ::openat(folder.fd(), twin->c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlinkat(folder.fd(), twin->c_str(), 0);
            apart = true;
        } else if (errno == EEXIST) {
            apart = false;
        }
    }
    ::unlinkat(folder.fd(), temporary.c_str(), 0);
    return apart;
}

std::error_code remove_file_in(const OpenFolder& folder, const std::string& name) {
    return ::unlinkat(folder.fd(), name.c_str(), 0) == 0 ? std::error_code{} : last_error();
}

std::error_code flush_names_in(const OpenFolder& folder) {
    if (file_system_sync_reaches_disk(folder)) return {};
    if (::fsync(folder.fd()) == 0) return {};
    // A file system that has no flush of a folder (EINVAL) cannot be asked for more.
    return errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ? std::error_code{}
                                                                     : last_error();
}

std::error_code sync_file_system(const OpenFolder& folder) {
    return ::syncfs(folder.fd()) == 0 ? std::error_code{} : last_error();
}

int time_step_seconds(const OpenFolder& folder) {
    struct statfs info {};
    struct stat st {};
    if (::fstatfs(folder.fd(), &info) != 0 || ::fstat(folder.fd(), &st) != 0) return 1;
    return detail::time_step_of(static_cast<long>(info.f_type), st.st_dev);
}

}  // namespace platform::files
