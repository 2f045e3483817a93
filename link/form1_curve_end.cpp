// Form1: the end of the excitation curve: per-point inductance and crest-factor correction, the
// stop of the excitation run, the checks of the curve and the hand-over to the ratio stage.

#include "app/form1.h"
#include "eval/single.h"
#include "link/curve_points.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

void Form1::cur_curve_end(float count_word) {
    if (count_word > 0) process_curve_points(vb::CInt(count_word));
    uin = vb::CInt(count_word);
    excitation_running = 0;
    Command5.set_Enabled(false);
    if (pt_excitation_running == 1) {
        Command26.set_Enabled(true);
        curve_view.table_view = 0;
        Command26_Click();
        pt_curve_ready = 1;
        sec_rct = static_cast<float>(ct_results.rct_measured);
    }
    Command5_Click();

    if (exc_urms[0] > 5050 && yjbm == zlink::MODEL_P_ONLY) {
        // Beyond what the model measures: the test that holds the run did not finish.
        end_test_abnormally(zlink::StopOrder::CurveEnd);
    } else if (!(count_word > 2) && ratio_running != 1) {
        platform::runtime().message_box("励磁数据点少于3！", platform::MsgButtons::OK,
                                        platform::MsgIcon::Critical, "异常提示");
        run_stop_order(zlink::StopOrder::CurveEnd);
    }
    if (ratio_running == 1) ratio_stage_start();
}

void Form1::process_curve_points(int last) {
    for (int i = 0; i <= last; ++i) {
        if (i >= kCurvePoints) vb::raise(vb::kSubscriptOutOfRange);
        const auto at = static_cast<std::size_t>(i);
        const double f = vb::Val(Combo8.Text());
        exc_l[at] =
            eval::to_single(vb::checked_div(static_cast<double>(exc_urms[at]) * 1.4142,
                                            static_cast<double>(exc_ipeak[at]) * (f * 6.28318)));
        exc_irms[at] = zlink::crest_corrected_rms(exc_ipeak[at], exc_irms[at]);
    }
}

}  // namespace app
