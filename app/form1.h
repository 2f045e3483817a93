#pragma once
// The main window: all controls of the program's main page and the shared test state, with the
// handlers and procedures of every subsystem as member functions.
//
// The class body is assembled from one member file per subsystem folder, holding only that
// subsystem's controls and handler declarations:
//   app/form1_app_members.inc            start-up, shutdown, window
//   link/form1_link_members.inc          serial ports, sending, receive head
//   testctl/form1_testctl_members.inc    timers, output word, stop commands, usage log
//   settings/form1_settings_members.inc  nameplate entry and "Autoflag.ini"
//   eval/, curves/, reports/, sync/      form1_<folder>_members.inc likewise
// The member functions are defined in .cpp files of the declaring folder.
//
// A subsystem's own state is one plain struct in an ordinary header of its folder, held below
// as one member (link_state, settings_state, ct_results, curve_view). What several subsystems
// share (model code, running and pending flags, ct_params, the excitation curve, the output
// path) stays flat in this class.
//
// Events are bound in the constructor: each subsystem binds its own in bind_<folder>_events().
// Bind with on(&Form1::Handler) (forms::Form::on; the constructor installs the rule) so that
// nothing runs after the program has ended:
//     void Form1::bind_settings_events() { Combo9.Click = on(&Form1::Combo9_Click); }
//     Label51.bind(&forms::Control::Click, on(&Form1::Label51_Click));  // handler(int index)

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ct_params.h"
#include "app/hot_keys.h"
#include "app/panel_selection.h"
#include "app/single_instance.h"
#include "curves/curve_view_state.h"
#include "eval/ct_results.h"
#include "eval/ct_verdict.h"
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
#include "link/link_state.h"
#include "link/polarity_rules.h"
#include "link/stop_orders.h"
#include "platform/output_path.h"
#include "platform/runtime.h"
#include "reports/form1_reports_types.h"
#include "settings/class_rules.h"
#include "settings/settings_file.h"
#include "settings/settings_state.h"
#include "sync/sync_state.h"
#include "testctl/busy_controller.h"
#include "testctl/excitation_run_end.h"
#include "testctl/output_word.h"
#include "vb/error.h"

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
#include "curves/form1_curves_members.inc"
#include "eval/form1_eval_members.inc"
#include "link/form1_link_members.inc"
#include "reports/form1_reports_members.inc"
#include "settings/form1_settings_members.inc"
#include "sync/form1_sync_members.inc"
#include "testctl/form1_testctl_members.inc"

    // ---------------- state that several subsystems share ----------------
    // Output path of the output word: 0 none, 1 board GPIO, 2 parallel port.
    std::int16_t io_mode = 0;
    // 1 from the port step of start-up on, whether or not each port opened; 0 after shutdown.
    std::int16_t ports_open = 0;
    // Instrument model code from the current board (3, 5, 6, 7); 0 until known.
    std::int16_t yjbm = 0;

    // The providers behind io_mode (the real ones unless a test installs others before loading).
    platform::OutputProviders output_providers = platform::default_output_providers();

    CtParams ct_params{};

    // Running and pending flags, one per test.
    std::int16_t ratio_running = 0;
    std::int16_t excitation_running = 0;
    std::int16_t rct_running = 0;
    std::int16_t demag_running = 0;
    std::int16_t burden_running = 0;
    std::int16_t polarity_running = 0;
    std::int16_t pt_polarity_running = 0;
    std::int16_t pt_ratio_running = 0;
    std::int16_t pt_excitation_running = 0;
    std::int16_t auto_running = 0;
    std::int16_t fast_ratio_phase = 0;
    std::int16_t excitation_started = 0;
    std::int16_t excitation_start_pending = 0;
    std::int16_t ratio_start_pending = 0;
    std::int16_t burden_start_pending = 0;
    std::int16_t pt_start_pending = 0;
    std::int16_t auto_start_pending = 0;
    std::int16_t alarm_stop = 0;             // 1 while a protection alarm's stop is in progress
    std::int16_t fast_ratio_pending = 0;     // the automatic tab starts with the fast ratio
    std::int16_t excitation_data_ready = 0;  // a complete excitation curve has come
    // 1 once a polarity result came since the automatic start (read by the start watchdog).
    std::int16_t polarity_answered = 0;

    // Items of the automatic CT sequence (polarity: 1 after the ratio, 2 fast, first).
    std::int16_t auto_polarity = 0;
    std::int16_t auto_ratio = 0;
    std::int16_t auto_rct = 0;
    std::int16_t auto_demag = 0;
    std::int16_t auto_excitation = 0;

    // 1: polarity is measured on its own (fast polarity) and neither pulls in nor follows the
    // other test items.
    std::int16_t fast_polarity = 0;
    // Amplitude word of the polarity pulse: the lowest for a polarity measured on its own, one
    // derived from the measured ratio when the sequence measures it after the ratio stage.
    float polarity_amplitude = 0;

    // The test panel the mouse last moved over: one of the four CT flags (page 3) and one of
    // the two PT flags (page 5) is 1 once a panel of that page has been selected.
    std::int16_t panel_polarity = 0;
    std::int16_t panel_rct = 0;
    std::int16_t panel_demag = 0;
    std::int16_t panel_burden = 0;
    std::int16_t panel_pt_ratio = 0;
    std::int16_t panel_pt_excitation = 0;
    // 1 after F3 stopped a test: the next acting idle F3 keeps the page instead of turning it.
    std::int16_t f3_stopped = 0;
    // Inverted by every idle F3 release: only every second one acts.
    bool f3_toggle = false;

    // The metering CT's lower-limit burden (VA) and its power factor, as entered.
    float lower_burden_va = 0;
    float lower_burden_pf = 0;

    // The excitation curve, 35 points, index 0 the highest.
    static constexpr int kCurvePoints = 35;
    std::array<float, kCurvePoints> exc_ipeak{};
    std::array<float, kCurvePoints> exc_irms{};
    std::array<float, kCurvePoints> exc_urms{};
    std::array<float, kCurvePoints> exc_remanence{};
    std::array<float, kCurvePoints> exc_l{};
    std::int16_t uin = 0;  // index of the last point
    float uin_single = 0;
    // The arrays hold the curve of a PT excitation run (from its start on) rather than a CT's.
    bool curve_of_pt = false;
    std::int16_t ct_curve_ready = 0;
    std::int16_t pt_curve_ready = 0;

    float pt_freq = 0;  // PT test frequency word
    float sec_rct = 0;  // PT secondary winding resistance of the last PT excitation run (ohm)

    // Left by the CT evaluation's completion of "?" ratings: the class was chosen by the
    // evaluation (read and cleared by the class handler), the secondary current was guessed
    // (read by the ratio evaluation), and the ratio-test plan (also set by the page change and
    // the ratio sequencer): two steps for a non-metering CT, ten with a lower-limit burden.
    std::int16_t class_guessed = 0;
    std::int16_t isn_guessed = 0;
    std::int16_t ratio_two_point = 0;
    std::int16_t lower_burden_mode = 0;

    // What the layout file held that did not fit the window's controls (empty when all fit).
    std::vector<forms::LayoutProblem> layout_problems;

    // The lock that tells a second instance that this one runs.
    SingleInstanceLock instance_lock;

    // Each subsystem's own state.
    zlink::LinkState link_state;
    settings::SettingsState settings_state;
    eval::CtResults ct_results;
    curves::CurveViewState curve_view;
    reports::ReportState report_state;
    // What the sync window, the quick sync and the disk watcher share, kept for the whole run.
    zsync::SyncState sync_state;

  private:
    // Ends the program now (exit through the runtime); afterwards no handler of the form runs.
    void end_program();

    bool program_ended_ = false;
    bool unloading_ = false;  // inside Form_Unload
};

}  // namespace app
