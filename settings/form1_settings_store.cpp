#include "settings/form1_settings_store.h"

#include "app/form1.h"
#include "app/modules.h"
#include "platform/paths.h"

namespace settings {

SettingsFile program_settings_file() {
    return SettingsFile(platform::host_path(app::app_path + std::string(kSettingsFileName)));
}

void store_pair(const app::Form1& form, const SettingsPair& pair, const std::string& value) {
    if (!form.settings_writable || app::app_path.empty()) return;
    program_settings_file().write_pair(pair, value);
}

}  // namespace settings
