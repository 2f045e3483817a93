#include "sync/picture_file.h"

#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "platform/paths.h"
#include "sync/jpeg_header.h"
#include "sync/picture_errors.h"
#include "vb/vb.h"

namespace zsync {

namespace {

bool is_drive_path(const std::string& text) {
    return text.size() >= 3 && text[1] == ':' && text[2] == '\\';
}

// The host folder's text without trailing separators (the root keeps its own).
std::string without_trailing_separator(const std::filesystem::path& folder) {
    std::string text = folder.native();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace

PictureTempFile picture_temp_file(const std::string& name) {
    const platform::DriveMap& map = platform::drive_map();
    // The drive map names a folder without a trailing backslash, a drive root as "E:\".
    const std::optional<std::string> folder = map.windows_path(map.program_folder());
    if (folder && is_drive_path(*folder)) {
        const std::string windows = *folder + name;
        return {windows, map.host_path(windows)};
    }
    const std::string host = without_trailing_separator(map.program_folder()) + name;
    return {host, std::filesystem::path(host)};
}

forms::PictureBytes load_picture(const std::filesystem::path& host) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(host, error)) vb::raise(err::kFileNotFound);
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    try {
        std::ifstream in(host, std::ios::binary);
        if (!in) vb::raise(err::kFileNotFound);
        bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (in.bad()) vb::raise(err::kFileNotFound);
    } catch (const std::ios_base::failure&) {
        vb::raise(err::kFileNotFound);  // the file went away or cannot be read
    }
    if (!read_jpeg_header(*bytes)) vb::raise(err::kInvalidPicture);
    return bytes;
}

}  // namespace zsync
