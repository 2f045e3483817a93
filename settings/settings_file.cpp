#include "settings/settings_file.h"

#include "platform/paths.h"
#include "platform/profile.h"
#include "vb/convert.h"

namespace settings {

std::string SettingsFile::read(std::string_view section, std::string_view key,
                               std::size_t buffer) const {
    return platform::GetPrivateProfileString(section, key, "", buffer, file_);
}

double SettingsFile::flag_number(std::string_view flag_section, std::size_t buffer) const {
    return vb::Val(read(flag_section, kFlagKey, buffer));
}

bool SettingsFile::read_pair(const SettingsPair& pair, std::string& value) const {
    if (!flag_set(pair.flag_section)) return false;
    value = read(pair.value_section, pair.key);
    return true;
}

void SettingsFile::write(std::string_view section, std::string_view key,
                         std::string_view value) const {
    (void)platform::WritePrivateProfileString(section, key, value, file_);
}

void SettingsFile::write_pair(const SettingsPair& pair, std::string_view value) const {
    // One read and one replacement of the file for both: an entry box stores its pair at every
    // keystroke.
    (void)platform::WritePrivateProfileEntries(
        {{pair.flag_section, kFlagKey, "1"}, {pair.value_section, pair.key, value}}, file_);
}

SettingsFile settings_file_in(const std::string& app_path) {
    return SettingsFile(platform::host_path(app_path + std::string(kSettingsFileName)));
}

}  // namespace settings
