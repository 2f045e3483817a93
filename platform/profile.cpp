#include "platform/profile.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/file_io.h"
#include "platform/profile_document.h"
#include "platform/profile_store.h"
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
    const std::shared_ptr<const ProfileContent> content = load_profile(file);
    std::optional<std::string> found;
    if (content) {
        found =
            content->document.find(utf8_to_gbk(up_to_nul(section)), utf8_to_gbk(up_to_nul(key)));
    }
    value = found ? *found : utf8_to_gbk(without_trailing_blanks(up_to_nul(default_value)));
    return gbk_to_utf8(gbk_prefix(value, buffer_size - 1));
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, const std::filesystem::path& file) {
    return WritePrivateProfileEntries({{section, key, value}}, file);
}

bool WritePrivateProfileEntries(std::initializer_list<ProfileEntry> entries,
                                const std::filesystem::path& file) {
    std::vector<ProfileEntry> storable;
    for (ProfileEntry entry : entries) {
        entry = {up_to_nul(entry.section), up_to_nul(entry.key), up_to_nul(entry.value)};
        if (is_writable_section(entry.section) && is_writable_key(entry.key) &&
            is_writable_value(entry.value)) {
            storable.push_back(entry);
        }
    }
    if (storable.empty()) return false;
    const stdfs::path target = write_target(file);
    const std::shared_ptr<const ProfileContent> old = load_profile(target);
    if (!old) return false;

    ProfileDocument doc = old->document;
    for (const ProfileEntry& entry : storable) {
        doc.set(utf8_to_gbk(entry.section), utf8_to_gbk(entry.key), utf8_to_gbk(entry.value));
    }
    std::string new_bytes = doc.bytes();
    const bool all = storable.size() == entries.size();
    if (old->exists && new_bytes == old->bytes) return all;
    // The new file carries the moment of its write to the nanosecond as its modification time,
    // which its change time (the file system's clock, at the rename) is not: the store knows it
    // as the program's own (platform/profile_store.h).
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const timespec times[2] = {{0, UTIME_OMIT}, now};
    const bool replaced = replace_file_with(target, [&](int fd, const std::string&) {
        return write_all(fd, new_bytes) && ::futimens(fd, times) == 0;
    });
    if (!replaced) return false;
    note_profile_replaced(target, std::move(new_bytes), std::move(doc),
                          now.tv_sec * 1'000'000'000LL + now.tv_nsec);
    return all;
}

}  // namespace platform
