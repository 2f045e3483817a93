// Form1: the on-screen keyboard of the name, model and serial boxes.

#include "app/form1.h"
#include "platform/config.h"
#include "platform/paths.h"
#include "platform/runtime.h"

namespace app {

namespace {

// The keyboard command of the installation ("" when none is configured).
std::string keyboard_command() {
    const auto folder = platform::drive_map().program_folder();
    return platform::load_config(folder / platform::kConfigFileName).keyboard;
}

}  // namespace

void Form1::start_keyboard() {
    if (settings_state.osk_task_id == 0) {
        const std::string command = keyboard_command();
        // Without a command, or when it cannot start, nothing runs and the id stays 0.
        if (!command.empty())
            settings_state.osk_task_id = platform::runtime().start_process(command);
    }
    // Holding the process to end it later; a second click holds the same process again.
    if (settings_state.osk_task_id != 0) settings_state.osk_process = settings_state.osk_task_id;
}

void Form1::end_keyboard() {
    if (settings_state.osk_process != 0) {
        platform::runtime().end_process(settings_state.osk_process);
        settings_state.osk_process = 0;  // the handle is released with the keyboard
    }
    settings_state.osk_task_id = 0;
}

}  // namespace app
