#pragma once
// "Autoflag.ini" read and written key by key through the profile functions. Reads of a
// missing file, section or key give the empty text; the results of writes are not examined
// (a failed write passes silently and the program works on with the values in memory).

#include <filesystem>
#include <string>
#include <string_view>

#include "settings/settings_keys.h"

namespace settings {

class SettingsFile {
  public:
    explicit SettingsFile(std::filesystem::path file) : file_(std::move(file)) {}

    const std::filesystem::path& path() const { return file_; }

    // The stored text, trimmed, at most buffer - 1 bytes of its GBK form (cut between
    // characters); "" when absent.
    std::string read(std::string_view section, std::string_view key,
                     std::size_t buffer = kValueBuffer) const;
    // The leading number of a flag section's key "flag" (0 when absent or not a number).
    double flag_number(std::string_view flag_section, std::size_t buffer = kValueBuffer) const;
    bool flag_set(std::string_view flag_section, std::size_t buffer = kValueBuffer) const {
        return flag_number(flag_section, buffer) != 0;
    }
    // The value of a pair, or nothing when its flag is not set.
    bool read_pair(const SettingsPair& pair, std::string& value) const;

    void write(std::string_view section, std::string_view key, std::string_view value) const;
    void write_flag(std::string_view flag_section, std::string_view value) const {
        write(flag_section, kFlagKey, value);
    }
    // The flag section's "flag" = "1" first, then the value, in one write of the file.
    void write_pair(const SettingsPair& pair, std::string_view value) const;

  private:
    std::filesystem::path file_;
};

// "Autoflag.ini" in the program folder `app_path` (Windows-style, with its trailing backslash).
SettingsFile settings_file_in(const std::string& app_path);

}  // namespace settings
