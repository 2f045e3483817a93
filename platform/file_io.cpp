#include "platform/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/write_all.h"

namespace platform {

namespace {

namespace stdfs = std::filesystem;

constexpr std::string_view kTemporarySuffix = ".XXXXXX";

stdfs::path folder_of(const stdfs::path& file) {
    return file.parent_path().empty() ? stdfs::path(".") : file.parent_path();
}

// The temporary of `file_name` that mkstemp made: ".<name>." and six letters or digits.
bool is_temporary_of(std::string_view entry, std::string_view file_name) {
    const std::size_t head = 1 + file_name.size() + 1;
    if (entry.size() != head + kTemporarySuffix.size() - 1) return false;
    if (entry[0] != '.' || entry.substr(1, file_name.size()) != file_name) return false;
    if (entry[head - 1] != '.') return false;
    for (char c : entry.substr(head)) {
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!alnum) return false;
    }
    return true;
}

}  // namespace

void sync_folder(const stdfs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

FileRead read_regular_file(const stdfs::path& file, std::uintmax_t max_size) {
    FileRead result;
    // Non-blocking, so that opening a FIFO does not wait for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return result;
        result.outcome = FileRead::Outcome::Refused;
        result.problem = std::strerror(errno);
        return result;
    }
    result.outcome = FileRead::Outcome::Refused;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        result.problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        result.problem = "not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > max_size) {
        result.problem = "larger than " + std::to_string(max_size) + " bytes";
    } else {
        // The file may grow while it is read: never more than the limit.
        std::string bytes;
        char buffer[8192];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                result.problem = std::strerror(errno);
                break;
            }
            if (n == 0) {
                result.outcome = FileRead::Outcome::Read;
                result.bytes = std::move(bytes);
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
            if (bytes.size() > max_size) {
                result.problem = "larger than " + std::to_string(max_size) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

int make_temporary_beside(const stdfs::path& file, std::string& temp) {
    temp = (folder_of(file) / ("." + file.filename().string() + std::string(kTemporarySuffix)))
               .string();
    return ::mkostemp(temp.data(), O_CLOEXEC);
}

bool replace_file(const stdfs::path& file, std::string_view bytes) {
    return replace_file_with(file,
                             [&](int fd, const std::string&) { return write_all(fd, bytes); });
}

bool replace_file_with(const stdfs::path& file,
                       const std::function<bool(int fd, const std::string& temp)>& fill) {
    struct stat old_stat {};
    const bool exists = ::stat(file.c_str(), &old_stat) == 0;
    // A read-only file stays as it is, whoever runs the program.
    if (exists && ((old_stat.st_mode & S_IWUSR) == 0 || ::access(file.c_str(), W_OK) != 0)) {
        return false;
    }
    std::string temp;
    const int fd = make_temporary_beside(file, temp);
    if (fd < 0) return false;
    const mode_t mode = exists ? (old_stat.st_mode & 07777) : 0644;
    // The data is on disk before the new name is.
    const bool ok = ::fchmod(fd, mode) == 0 && fill(fd, temp) && ::fdatasync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    // A new name is made durable with its folder. A rename over an existing file needs no such
    // wait: until the file system's next commit makes it durable, the old complete file stands.
    if (!exists) sync_folder(folder_of(file));
    return true;
}

void remove_stale_temporaries(const stdfs::path& folder,
                              std::initializer_list<std::string_view> file_names) {
    std::error_code ec;
    for (stdfs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        for (std::string_view name : file_names) {
            std::error_code type_ec;
            if (is_temporary_of(entry, name) && it->is_regular_file(type_ec)) {
                stdfs::remove(it->path(), type_ec);
            }
        }
    }
}

}  // namespace platform
