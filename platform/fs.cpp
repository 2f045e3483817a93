#include "platform/fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/file_io.h"
#include "platform/paths.h"

namespace platform::files {
namespace {

namespace stdfs = std::filesystem;

stdfs::path host(std::string_view path) {
    return platform::host_path(path);
}

std::optional<std::vector<std::string>> list_entries(std::string_view folder, bool folders) {
    std::error_code ec;
    stdfs::directory_iterator it(host(folder), ec);
    if (ec) return std::nullopt;
    std::vector<std::string> names;
    for (const stdfs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        std::error_code type_ec;
        const bool wanted = folders ? it->is_directory(type_ec) : it->is_regular_file(type_ec);
        if (wanted && !type_ec) names.push_back(it->path().filename().string());
    }
    if (ec) return std::nullopt;
    std::sort(names.begin(), names.end());
    return names;
}

std::int64_t whole_seconds(const struct stat& st) {
    return static_cast<std::int64_t>(st.st_mtime);
}

std::error_code last_error() {
    return std::error_code(errno, std::generic_category());
}

}  // namespace

bool file_exists(std::string_view path) {
    std::error_code ec;
    return stdfs::is_regular_file(host(path), ec);
}

bool folder_exists(std::string_view path) {
    std::error_code ec;
    return stdfs::is_directory(host(path), ec);
}

std::error_code create_folder(std::string_view path) {
    const stdfs::path folder = host(path);
    std::error_code ec;
    stdfs::create_directories(folder, ec);
    if (ec) return ec;
    if (!stdfs::is_directory(folder, ec)) {
        return ec ? ec : std::make_error_code(std::errc::not_a_directory);
    }
    return {};
}

std::optional<std::vector<std::string>> list_files(std::string_view folder) {
    return list_entries(folder, false);
}

std::optional<std::vector<std::string>> list_folders(std::string_view folder) {
    return list_entries(folder, true);
}

std::optional<FileInfo> file_info(std::string_view path) {
    const stdfs::path file = host(path);
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FileInfo info;
    info.name = file.filename().string();
    info.size = static_cast<std::uintmax_t>(st.st_size);
    info.last_write = whole_seconds(st);
    info.attributes = kAttrArchive;
    if ((st.st_mode & S_IWUSR) == 0) info.attributes |= kAttrReadOnly;
    if (!info.name.empty() && info.name.front() == '.') info.attributes |= kAttrHidden;
    return info;
}

std::optional<std::uintmax_t> file_size(std::string_view path) {
    const auto info = file_info(path);
    if (!info) return std::nullopt;
    return info->size;
}

std::optional<std::int64_t> last_write_time(std::string_view path) {
    const auto info = file_info(path);
    if (!info) return std::nullopt;
    return info->last_write;
}

std::optional<std::uintmax_t> folder_size(std::string_view path) {
    std::error_code ec;
    stdfs::recursive_directory_iterator it(host(path), ec);
    if (ec) return std::nullopt;
    std::uintmax_t total = 0;
    for (const stdfs::recursive_directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return std::nullopt;
        std::error_code entry_ec;
        if (it->is_regular_file(entry_ec)) {
            const auto size = it->file_size(entry_ec);
            if (entry_ec) return std::nullopt;
            total += size;
        }
    }
    if (ec) return std::nullopt;
    return total;
}

std::error_code copy_file(std::string_view from, std::string_view to) {
    const stdfs::path source = host(from);
    const stdfs::path destination = host(to);
    struct stat st {};
    if (::stat(source.c_str(), &st) != 0) return last_error();
    if (!S_ISREG(st.st_mode)) return std::make_error_code(std::errc::invalid_argument);

    std::string temp;
    const int fd = make_temporary_beside(destination, temp);
    if (fd < 0) return last_error();
    ::close(fd);

    std::error_code ec;
    stdfs::copy_file(source, temp, stdfs::copy_options::overwrite_existing, ec);
    if (!ec) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::utimensat(AT_FDCWD, temp.c_str(), times, 0) != 0) ec = last_error();
    }
    if (!ec && ::rename(temp.c_str(), destination.c_str()) != 0) ec = last_error();
    if (ec) ::unlink(temp.c_str());
    return ec;
}

std::error_code copy_folder(std::string_view from, std::string_view to) {
    if (!folder_exists(from)) return std::make_error_code(std::errc::no_such_file_or_directory);
    if (auto ec = create_folder(to)) return ec;
    const auto files = list_files(from);
    const auto folders = list_folders(from);
    if (!files || !folders) return std::make_error_code(std::errc::io_error);
    const std::string source(from), destination(to);
    for (const auto& name : *files) {
        if (auto ec = copy_file(source + "\\" + name, destination + "\\" + name)) return ec;
    }
    for (const auto& name : *folders) {
        if (auto ec = copy_folder(source + "\\" + name, destination + "\\" + name)) return ec;
    }
    return {};
}

std::error_code delete_file(std::string_view path) {
    const stdfs::path file = host(path);
    std::error_code ec;
    if (stdfs::is_directory(file, ec)) return std::make_error_code(std::errc::is_a_directory);
    if (!stdfs::remove(file, ec) && !ec) {
        return std::make_error_code(std::errc::no_such_file_or_directory);
    }
    return ec;
}

std::optional<std::uintmax_t> free_space(std::string_view path) {
    std::error_code ec;
    const stdfs::space_info info = stdfs::space(host(path), ec);
    if (ec) return std::nullopt;
    return info.available;
}

}  // namespace platform::files
