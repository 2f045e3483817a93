// Form1: start-up (the main window's load handler), one fixed sequence of steps.

#include "app/form1.h"
#include "app/modules.h"
#include "app/spreadsheet_probe.h"
#include "forms/error_regime.h"
#include "link/link_codes.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "settings/settings_keys.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

using forms::skip_on_error;

namespace {

// A message box without a title of its own: the runtime shows the program's default title.
constexpr const char* kNoTitle = "";

}  // namespace

void Form1::Form_Load() {
    // Up to the first output word, any run-time error ends the program silently.
    try {
        if (instance_lock.other_instance_running(platform::drive_map().program_folder())) {
            platform::runtime().message_box("程序已经打开！", platform::MsgButtons::OK,
                                            platform::MsgIcon::Critical, "警告");
            close_main_window();
            return;
        }
        // What a write cut off by a kill left beside the program's own files goes now.
        platform::remove_stale_temporaries(platform::drive_map().program_folder(),
                                           {settings::kSettingsFileName, testctl::kUsageLogName});
        choose_output_path();
        if (program_ended_) return;
        write_first_output_word();
    } catch (const vb::RuntimeError&) {
        ports_open = 0;
        close_main_window();
        return;
    }

    // From here to the end of start-up, a failing operation is skipped and the next one runs.
    skip_on_error([&] { probe_spreadsheet(); });
    skip_on_error([&] { pt_freq = 50.0f; });
    skip_on_error([&] { set_ct_defaults(); });
    skip_on_error([&] { curve_view.cursor_ticks = 0; });
    disable_transient_entries();
    skip_on_error([&] { fill_entry_lists(); });
    // The steps that set controls run their handlers; should one of them close the window,
    // the program has ended and the rest of start-up must not run (no port, no output word).
    if (program_ended_) return;
    set_up_result_grids();
    set_scalar_start_values();
    place_window();
    set_up_status_bar();
    skip_on_error([&] { CheckBox1.set_Value(1); });
    if (program_ended_) return;
    open_serial_ports();
    ports_open = 1;
    skip_on_error([&] { SSTab1.set_Tab(0); });
    for (forms::CommandButton* button :
         {&Command5, &Command13, &Command20, &Command24, &Command21, &Command23}) {
        skip_on_error([&] { button->set_Enabled(false); });
    }
    skip_on_error([&] { MSFlexGrid4.set_Cols(3); });
    skip_on_error([&] { MSFlexGrid4.set_Rows(50); });
    skip_on_error([&] { MSFlexGrid4.set_Visible(false); });
    skip_on_error([&] { Command26.set_Enabled(false); });
    skip_on_error([&] { Check9.set_Enabled(false); });
    if (program_ended_) return;

    skip_on_error([&] { set_app_path(); });
    if (program_ended_) return;
    // The window has just become visible: it goes on the screen now, not after the restore.
    skip_on_error([&] { Refresh(); });
    skip_on_error([&] { restore_settings(); });
    if (program_ended_) return;

    skip_on_error([&] { write_output_word(testctl::OUTPUT_WORD_STARTUP); });
    // What the restore changed is put on the screen before the query's pause below blocks the
    // thread.
    skip_on_error([&] { Refresh(); });
    // The identity query: the first link word the program sends.
    skip_on_error([&] { MSComm4.set_InBufferCount(0); });
    link_state.current.value = 0;
    link_gap();
    skip_on_error([&] { comsend(zlink::PORT_CUR, zlink::CUR_QUERY_MODEL); });
    skip_on_error([&] { Timer6.set_Enabled(true); });
    skip_on_error([&] { Timer7.set_Enabled(true); });

    skip_on_error([&] { show_splash(); });
    place_wiring_label();
}

void Form1::choose_output_path() {
    // Another program may hold the board's controller for a moment: a busy controller is asked
    // again for a few seconds before the parallel port is tried.
    const testctl::ControllerAnswer answer =
        call_board_controller([&] { return output_providers.board->lib_initialize(); });
    if (answer.status == platform::kEApiSuccess) {
        io_mode = testctl::IO_MODE_GPIO;
    } else if (output_providers.port->initialize()) {
        io_mode = testctl::IO_MODE_PARPORT;
    } else {
        // Without either path the program cannot run; a controller that stayed busy is named
        // as the cause, not a missing port driver.
        platform::runtime().message_box(
            answer.busy ? testctl::kControllerStaysBusyText : "WINIO驱动程序无法加载！",
            platform::MsgButtons::OK, platform::MsgIcon::None, kNoTitle);
        close_main_window();
    }
}

void Form1::write_first_output_word() {
    if (io_mode == testctl::IO_MODE_GPIO) {
        const testctl::ControllerAnswer answer = call_board_controller([&] {
            return output_providers.board->gpio_set_direction(
                platform::kGpioBank0, platform::kGpioAllLines, platform::kGpioAllOutputs);
        });
        if (answer.status != platform::kEApiSuccess) {
            // Lines that are not outputs drive nothing: the direction is owed with the idle word,
            // both tried again beside the window until they go out.
            output_state_->set_directions_owed(true);
            note_refused_word();
            owe_idle_word();
            return;
        }
    }
    write_output_word(testctl::OUTPUT_WORD_IDLE);
}

testctl::ControllerAnswer Form1::call_board_controller(
    const std::function<platform::EApiStatus()>& call) {
    return testctl::call_through_busy_controller(call, [&] {
        if (controller_busy_told_) return;
        controller_busy_told_ = true;
        platform::runtime().message_box(testctl::kControllerBusyText, platform::MsgButtons::OK,
                                        platform::MsgIcon::Information, "提示");
    });
}

void Form1::probe_spreadsheet() {
    try {
        probe_spreadsheet_application();
    } catch (const vb::RuntimeError& error) {
        if (error.number() != kErrCannotCreateObject) return;
        for (int index : {1, 4}) {
            skip_on_error([&] { CommandButton1[index].set_Enabled(false); });
            skip_on_error([&] { CommandButton1[index].set_Visible(false); });
        }
    }
}

void Form1::disable_transient_entries() {
    forms::Control* const controls[] = {&Label24, &Label23, &Label26, &Label25};
    for (forms::Control* c : controls) skip_on_error([&] { c->set_Enabled(false); });
    for (int index : {2, 0, 1, 3, 4}) skip_on_error([&] { Label51[index].set_Enabled(false); });
    forms::Control* const rest[] = {&Label60, &Label16, &Frame10, &Combo15,
                                    &Text68,  &Combo12, &Text69,  &Combo11};
    for (forms::Control* c : rest) skip_on_error([&] { c->set_Enabled(false); });
}

void Form1::open_serial_ports() {
    const std::pair<forms::SerialControl*, int> ports[] = {
        {&MSComm1, 3}, {&MSComm2, 2}, {&MSComm4, 4}};
    // Named copies, not a structured binding: the lambdas capture them, which clang before 16
    // does not allow for bindings.
    for (const auto& entry : ports) {
        forms::SerialControl* const port = entry.first;
        const int com = entry.second;
        skip_on_error([&] { port->set_InputMode(1); });
        skip_on_error([&] { port->set_RThreshold(4); });
        skip_on_error([&] { port->set_InputLen(4); });
        skip_on_error([&] { port->set_CommPort(com); });
        skip_on_error([&] { port->set_Settings(std::string(zlink::LINK_LINE_SETTINGS)); });
        skip_on_error([&] { port->set_PortOpen(true); });
    }
}

}  // namespace app
