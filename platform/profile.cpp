#include "platform/profile.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>

#include "platform/profile_document.h"
#include "platform/profile_store.h"
#include "platform/text_encoding.h"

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

// The file a read or write goes to: the target of a symbolic link, so that the link stays
// (and the program's own reads see what it wrote through the link).
// Resolved link by link, not through the file system's own resolution: the target may be a
// file whose first content is still on its way to the disk.
stdfs::path resolved_file(const stdfs::path& file) {
    constexpr int kMaxLinks = 40;
    stdfs::path target = file;
    std::error_code ec;
    for (int links = 0; links < kMaxLinks && stdfs::is_symlink(target, ec); ++links) {
        const stdfs::path link = stdfs::read_symlink(target, ec);
        if (ec) break;
        target = link.is_absolute() ? link : target.parent_path() / link;
    }
    return target;
}

}  // namespace

std::string GetPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view default_value, std::size_t buffer_size,
                                    const std::filesystem::path& file) {
    if (buffer_size <= 1) return {};
    std::string value;
    const std::shared_ptr<const ProfileContent> content = load_profile(resolved_file(file));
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
    section = up_to_nul(section);
    key = up_to_nul(key);
    value = up_to_nul(value);
    if (!is_writable_section(section) || !is_writable_key(key) || !is_writable_value(value)) {
        return false;
    }
    const stdfs::path target = resolved_file(file);
    const std::shared_ptr<const ProfileContent> old = load_profile(target);
    if (!old) return false;

    ProfileDocument doc = old->document;
    doc.set(utf8_to_gbk(section), utf8_to_gbk(key), utf8_to_gbk(value));
    std::string new_bytes = doc.bytes();
    if (old->exists && new_bytes == old->bytes) return true;
    return store_profile(target, std::move(new_bytes), std::move(doc));
}

}  // namespace platform
