/*
 * Reads the version line and the device values from the installation's files and returns them as
 * text, with an empty string for a missing one.
 */
#include "reports/installation_info.h"

#include <fstream>

#include "platform/profile.h"
#include "platform/text_encoding.h"
#include "platform/trim.h"

namespace reports {

std::string read_version_line(const std::filesystem::path& program_folder) {
    std::ifstream in(program_folder / "版本.txt", std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    // Binary mode keeps the '\r' of a CRLF line end, and getline drops only the '\n'.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return platform::gbk_to_utf8(line);
}

std::string read_device_value(const std::filesystem::path& settings_file, std::string_view key) {
    const std::string value =
        platform::GetPrivateProfileString("Deviceflag", key, "", 128, settings_file);
    return std::string(platform::trim(value, " "));
}

}  // namespace reports
