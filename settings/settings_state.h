#pragma once
// The settings entry's own state on the main window.

#include <cstdint>
#include <string>

namespace settings {

struct SettingsState {
    // The on-screen keyboard this program started: its process id (0 when none is believed to
    // run) and the handle opened on it to end it (0 when none is held).
    std::int32_t osk_task_id = 0;
    std::int32_t osk_process = 0;
    // True once the program folder is known at start-up: before that, nothing may reach
    // "Autoflag.ini" (the start-up filling would overwrite what the restore is about to read).
    bool settings_writable = false;
    // The read buffer of the start-up restore (its size limits what a read returns).
    std::string ini_buf;
    // The rated primary and secondary currents shown when the class "?" was last chosen; a
    // later class that writes its defaults puts them back. Empty until then.
    std::string saved_ipn_text;
    std::string saved_isn_text;
};

}  // namespace settings
