#pragma once
// What the installation provides about the test set, written into its reports: the version
// line of the program folder's version file and the device identity in "Autoflag.ini".

#include <filesystem>
#include <string>
#include <string_view>

namespace reports {

// The first line of "版本.txt" in the program folder (GBK on disk), without its line end; ""
// when the file is missing or empty.
std::string read_version_line(const std::filesystem::path& program_folder);

// A key of the section [Deviceflag] ("device" or "sn") of the settings file, blanks around it
// removed; "" when it is missing.
std::string read_device_value(const std::filesystem::path& settings_file, std::string_view key);

}  // namespace reports
