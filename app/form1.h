#pragma once
// The main window: all controls of the program's main page and all shared test state, with the
// handlers and procedures of every subsystem as member functions.
//
// The class body is assembled from one member file per subsystem folder, so that each
// subsystem declares its own controls, state and handlers without editing this header:
//   app/form1_app_members.inc          start-up, shutdown, window, shared state
//   link/form1_link_members.inc        serial ports, sending, receive head
//   testctl/form1_testctl_members.inc  timers, output word, stop commands, usage log
//   <folder>/form1_<folder>_members.inc for settings, eval, curves, reports, sync (optional)
// The member functions are defined in .cpp files of the declaring folder.
//
// Events are bound in the constructor. A subsystem binds its own by declaring a member
// `void bind_<folder>_events();` (e.g. bind_settings_events) in its member file; the
// constructor calls every one that exists. Bind with on(&Form1::Handler) so that nothing runs
// after the program has ended (forms::Form::on; the rule is installed in the constructor):
//     void Form1::bind_settings_events() { Combo9.Click = on(&Form1::Combo9_Click); }
//     Label51.bind(&forms::Control::Click, on(&Form1::Label51_Click));  // handler(int index)
//
// Start-up calls, when a subsystem declares them: fill_entry_lists() (the entry-control lists),
// restore_settings() (the settings restore), show_splash() (the help-picture window over the
// main window).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/ct_params.h"
#include "app/single_instance.h"
#include "forms/check_box.h"
#include "forms/combo_box.h"
#include "forms/command_button.h"
#include "forms/control_array.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/grid.h"
#include "forms/label.h"
#include "forms/layout_loader.h"
#include "forms/picture_box.h"
#include "forms/serial_control.h"
#include "forms/status_bar.h"
#include "forms/tab_strip.h"
#include "forms/text_box.h"
#include "forms/timer.h"
#include "platform/output_path.h"

namespace app {

class Form1 : public forms::Form {
  public:
    Form1();
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // True once the program has ended (shutdown or another way out): no handler runs any more.
    bool program_ended() const { return program_ended_; }

#include "app/form1_app_members.inc"
#include "link/form1_link_members.inc"
#include "testctl/form1_testctl_members.inc"
#if __has_include("settings/form1_settings_members.inc")
#include "settings/form1_settings_members.inc"
#endif
#if __has_include("eval/form1_eval_members.inc")
#include "eval/form1_eval_members.inc"
#endif
#if __has_include("curves/form1_curves_members.inc")
#include "curves/form1_curves_members.inc"
#endif
#if __has_include("reports/form1_reports_members.inc")
#include "reports/form1_reports_members.inc"
#endif
#if __has_include("sync/form1_sync_members.inc")
#include "sync/form1_sync_members.inc"
#endif

  private:
    // Ends the program now (exit through the runtime); afterwards no handler of the form runs.
    void end_program();

    bool program_ended_ = false;
    bool unloading_ = false;  // inside Form_Unload
};

}  // namespace app
