// Form1: the starts of the excitation family (the excitation run and the winding-resistance and
// demagnetisation tests that frame it) and the frame every start shares: the running look and
// the clearing of the serial input.

#include "app/form1.h"
#include "app/modules.h"
#include "eval/marks.h"
#include "link/link_codes.h"
#include "link/link_word.h"
#include "platform/date_text.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

namespace {

constexpr vb::Color kRunningRed = vb::RGB(255, 0, 0);
constexpr vb::Color kBlack = vb::RGB(0, 0, 0);

// The tabs a winding-resistance or demagnetisation test locks: all but its own tab 3.
constexpr std::initializer_list<int> kAllButTab3 = {0, 2, 1, 4, 5, 6, 7};

}  // namespace

void Form1::running_look() {
    StatusBar1.set_BackColor(kRunningRed);
    set_statusbar(kRunningRed, kBlack, 3, "");
    StatusBar1.Panels(2).set_Text("正在运行......");
}

void Form1::clear_serial_input() {
    // What an earlier test left on the lines is dropped, but never a board's alarm: it stays and
    // is acted on once this handler has returned.
    const auto alarms_of = [](zlink::Board board) {
        return [board](std::span<const std::uint8_t> bytes) {
            return bytes.size() == zlink::kWordBytes &&
                   zlink::is_alarm_word(board, bytes.first<zlink::kWordBytes>());
        };
    };
    MSComm1.ClearInputKeeping(alarms_of(zlink::Board::Wave));
    link_state.wave.value = 0;
    MSComm2.ClearInputKeeping(alarms_of(zlink::Board::Volt));
    link_state.voltage.value = 0;
    MSComm4.ClearInputKeeping(alarms_of(zlink::Board::Cur));
    link_state.current.value = 0;
}

void Form1::log_test_start(std::string_view section, std::string_view key) {
    log_test_start(section, key, key);
}

bool Form1::ratio_follows_excitation_run() const {
    return auto_ratio == 1 || ratio_running == 1;
}

void Form1::empty_marks_of_run() {
    // The excitation side is judged anew by every run. The ratio side only by a run that a
    // ratio stage follows: a test that measures no ratio (winding resistance, demagnetisation,
    // excitation, the automatic sequence without its ratio item, the PT excitation) keeps the
    // ratio's marks and verdict, so that a failed ratio is still told failed, in the result box
    // and in the reports, until a new ratio start or the clearing of the results. What the run
    // forgets has no verdict until the run judges it anew (a PT's curve never is: the CT's
    // curve stays owed); the result box then shows the rule over the items.
    for (const int i : eval::kExcitationMarkElements) TextBox73[i].set_Text("");
    ct_results.excitation_verdict = 0;
    ct_results.excitation_nameplate.clear();
    ct_results.excitation_awaited = true;
    if (ratio_follows_excitation_run()) {
        for (const int i : eval::kRatioMarkElements) TextBox73[i].set_Text("");
        ct_results.ratio_verdict = 0;
        ct_results.kept_ratio.reset();
        ct_results.ratio_awaited = true;
    }
    show_overall_result();
}

void Form1::Command4_Click() {
    running_look();
    write_output_word(testctl::OUTPUT_WORD_TEST);
    empty_marks_of_run();
    if (auto_running == 1) {
        testctl::UsageLog(app_path).log_start(testctl::USAGE_SECTION_AUTO, "CTLC", "ZDCTLC",
                                              platform::runtime().local_now());
    } else {
        log_test_start(testctl::USAGE_SECTION_MANUAL, "CTLC");
    }
    curve_view.plot_type = 0;
    Picture1.set_Picture("");
    Picture1.Cls();
    for (forms::TextBox* box : {&Text1, &Text2, &Text3, &Text4, &Text5, &Text6, &Text7, &Text15,
                                &Text16, &Text18, &Text22, &Text24, &Text56, &Text65, &Text67}) {
        box->set_Text("");
    }
    link_state.wave_handover_seen = 0;
    link_state.dc.voltage_answered = 0;
    Timer4.set_Enabled(false);
    for (std::size_t i = 0; i < 10; ++i) curve_view.user_volts[i] = curve_view.user_amps[i] = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        curve_view.user5_m[i] = curve_view.user5_zl[i] = 0;
        curve_view.user10_m[i] = curve_view.user10_zl[i] = 0;
    }
    ct_curve_ready = 0;
    pt_curve_ready = 0;
    // From here on the curve arrays fill with this run's curve: a PT's or a CT's.
    curve_of_pt = pt_excitation_running == 1;
    excitation_started = 1;
    clear_serial_input();
    // A word of a run that was cut off must not be taken by this one: no open curve stream, no
    // pending curve end, no half-read DC values.
    forget_pending_run_words();
    link_state.current.start_ack_count = 0;
    excitation_start_pending = 1;
    expect_words_of(zlink::Step::StartAck);
    Command4.set_Enabled(false);
    // The start request can be stopped before the board acknowledges it, by F3 as by this
    // button.
    Command5.set_Enabled(true);
    Command29[3].set_Enabled(false);

    send_after_pause(zlink::SETTLE_MS, zlink::PORT_CUR, zlink::CUR_INTERFERENCE_START_1);
    send_after_gap(zlink::PORT_CUR, zlink::CUR_INTERFERENCE_START_2);
    Timer3.set_Enabled(true);
}

void Form1::start_tab3_excitation_test(std::string_view usage_key, std::int16_t& running_flag,
                                       forms::CommandButton& start, forms::CommandButton& stop) {
    running_look();
    write_output_word(testctl::OUTPUT_WORD_TEST);
    log_test_start(testctl::USAGE_SECTION_MANUAL, usage_key);
    set_tabs_enabled(kAllButTab3, false);
    start.set_Enabled(false);
    stop.set_Enabled(true);
    Command29[1].set_Enabled(false);
    running_flag = 1;
    Command4_Click();
}

void Form1::Command10_Click() {
    start_tab3_excitation_test("CTRCT", rct_running, Command10, Command14);
    Text28.set_Text("");
    Text36.set_Text("");
    Text70.set_Text("");
}

void Form1::Command15_Click() {
    start_tab3_excitation_test("CTTC", demag_running, Command15, Command16);
    Text37.set_Text("");
}

void Form1::Command11_Click() {
    const platform::LocalDateTime now = platform::runtime().local_now();
    Text11.set_Text(platform::short_date_text(now));
    Text29.set_Text(platform::long_time_text(now));
}

}  // namespace app
