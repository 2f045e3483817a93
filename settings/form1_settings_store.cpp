// Form1: its access to "Autoflag.ini" in the program folder.

#include "app/form1.h"
#include "app/modules.h"

namespace app {

settings::SettingsFile Form1::settings_file() const {
    return settings::settings_file_in(app_path);
}

void Form1::store_setting(const settings::SettingsPair& pair, const std::string& value) const {
    if (!settings_state.settings_writable || app_path.empty()) return;
    settings_file().write_pair(pair, value);
}

void Form1::store_flag(std::string_view flag_section, std::string_view value) const {
    if (!settings_state.settings_writable || app_path.empty()) return;
    settings_file().write_flag(flag_section, value);
}

}  // namespace app
