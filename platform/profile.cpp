#include "platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/profile_document.h"
#include "platform/text_encoding.h"
#include "platform/write_all.h"

namespace platform {
namespace {

namespace stdfs = std::filesystem;

std::string_view up_to_nul(std::string_view text) {
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

std::string_view without_trailing_blanks(std::string_view text) {
    const auto last = text.find_last_not_of(' ');
    return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// The bytes of the file; an empty text for a missing file; nullopt when it exists but cannot
// be read.
std::optional<std::string> read_bytes(const stdfs::path& file) {
    std::error_code ec;
    const auto status = stdfs::status(file, ec);
    if (status.type() == stdfs::file_type::not_found) return std::string();
    if (ec || !stdfs::is_regular_file(status)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

void sync_folder(const stdfs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces `file` by `bytes` through a temporary file in the same folder: the old content
// stays until the new one is completely on disk.
bool replace_file(const stdfs::path& file, std::string_view bytes) {
    const stdfs::path folder = file.parent_path().empty() ? stdfs::path(".") : file.parent_path();
    std::string temp = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;

    struct stat old_stat {};
    const mode_t mode = ::stat(file.c_str(), &old_stat) == 0 ? (old_stat.st_mode & 07777) : 0644;
    const bool ok = ::fchmod(fd, mode) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!ok || !closed || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}

// The file a write goes to: the target of a symbolic link, so that the link stays.
stdfs::path write_target(const stdfs::path& file) {
    std::error_code ec;
    if (stdfs::is_symlink(file, ec)) {
        stdfs::path target = stdfs::weakly_canonical(file, ec);
        if (!ec) return target;
    }
    return file;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    const std::filesystem::path& file) {
    if (buffer_size <= 1) return {};
    std::string value;
    const std::optional<std::string> bytes = read_bytes(file);
    std::optional<std::string> found;
    if (bytes) {
        found = ProfileDocument::parse(*bytes).find(utf8_to_gbk(up_to_nul(section)),
                                                    utf8_to_gbk(up_to_nul(key)));
    }
    value = found ? *found : utf8_to_gbk(without_trailing_blanks(up_to_nul(default_value)));
    return gbk_to_utf8(gbk_prefix(value, buffer_size - 1));
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
    section = up_to_nul(section);
    key = up_to_nul(key);
    value = up_to_nul(value);
    if (!is_writable_section(section) || !is_writable_key(key) || !is_writable_value(value)) {
        return false;
    }
    const stdfs::path target = write_target(file);
    const std::optional<std::string> old_bytes = read_bytes(target);
    if (!old_bytes) return false;

    ProfileDocument doc = ProfileDocument::parse(*old_bytes);
    doc.set(utf8_to_gbk(section), utf8_to_gbk(key), utf8_to_gbk(value));
    const std::string new_bytes = doc.bytes();
    std::error_code ec;
    if (new_bytes == *old_bytes && stdfs::exists(target, ec)) return true;
    return replace_file(target, new_bytes);
}

}  // namespace platform
