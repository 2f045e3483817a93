#pragma once
// The main window's access to "Autoflag.ini".

#include <string>

#include "settings/settings_file.h"

namespace app {
class Form1;
}

namespace settings {

// "Autoflag.ini" in the program folder (app_path).
SettingsFile program_settings_file();

// Writes a settings pair (flag "1", then the value), but only once the program folder is
// known at start-up; before that the call does nothing.
void store_pair(const app::Form1& form, const SettingsPair& pair, const std::string& value);

}  // namespace settings
