// Form1: the start of a CT ratio test. It needs no setting and refuses nothing: it shows the
// running look, logs the run, forgets what the ports and the ratio stage held from any earlier
// test, empties the ratio results and locks the other pages, then hands over to the shared
// excitation start, whose curve the ratio stage follows.

#include "app/form1.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "testctl/usage_log.h"

namespace app {

namespace {

constexpr int kAutomaticTab = 4;

}  // namespace

void Form1::clear_ratio_stage_markers() {
    // A value cut off by an earlier stop must not be taken for a sample of this test.
    zlink::RatioStageState& r = link_state.ratio;
    r.reg_current = {};
    r.reg_time_1 = {};
    r.reg_time_2 = {};
    r.bbisndl_marker = 0;
    r.step_time_1 = {};
    r.step_time_2 = {};
    r.bbisndl_count = 0;
    r.bbisndy_count = 0;
    r.step = 0;
}

void Form1::Command12_Click() {
    running_look();
    write_output_word(testctl::OUTPUT_WORD_TEST);

    const bool automatic = auto_running == 1;
    log_test_start(automatic ? testctl::USAGE_SECTION_AUTO : testctl::USAGE_SECTION_MANUAL, "CTBB",
                   automatic ? "ZDCTBB" : "CTBB");
    clear_serial_input();

    Check9.set_Enabled(false);
    ct_results.ratio.ratio_results_ready = 0;
    Command12.set_Enabled(false);
    Command13.set_Enabled(true);
    Command29[2].set_Enabled(false);
    clear_ratio_stage_markers();
    ratio_start_pending = 1;

    for (forms::TextBox* box : {&Text23, &Text32, &Text33, &Text34, &Text35, &Text66}) {
        box->set_Text("");
    }
    if (SSTab1.Tab() == kAutomaticTab) {
        set_tabs_enabled({0, 1, 3, 5, 6, 7}, false);
    } else {
        set_tabs_enabled({0, 1, 3, 4, 5, 6, 7}, false);
    }
    ratio_running = 1;
    ct_results.ratio.ipn_found = 0;

    for (forms::Grid* grid : {&MSFlexGrid2, &MSFlexGrid1}) {
        for (int col = 2; col < grid->Cols(); ++col) {
            for (int row = 1; row < grid->Rows(); ++row) grid->set_TextMatrix(row, col, "");
        }
    }

    send_after_gap(zlink::PORT_WAVE, zlink::WAVE_TEST_BEGIN);
    link_gap();
    Command4_Click();
}

}  // namespace app
