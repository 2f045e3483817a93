// Form1: the CT ratio evaluation after the ratio stage's last step, all in the one receive
// event of the current board: the turns ratio with the protective set's plausibility limit, the
// rated-primary guess, the exciting currents at the target EMFs, the errors at the standard
// points with the rated-condition texts, and the class guess of a metering CT; then the result
// display, the marks and the verdict.

#include "app/constant_tables.h"
#include "app/form1.h"
#include "eval/class_guess.h"
#include "eval/ipn_guess.h"
#include "eval/number_text.h"
#include "eval/ratio_evaluation.h"
#include "eval/single.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

namespace {

float number_of(const std::string& text) {
    return static_cast<float>(vb::Val(text));
}

}  // namespace

void Form1::evaluate_ratio_test() {
    zlink::RatioStageState& stage = link_state.ratio;
    eval::RatioResults& results = ct_results.ratio;
    const float test_freq = link_state.test_freq;
    stage.step = 0;
    for (forms::Grid* grid : {&MSFlexGrid2, &MSFlexGrid1}) {
        grid->set_Cols(7);
        grid->set_Rows(5);
    }
    results.rct_75 =
        eval::rct_at_75(ct_results.rct_measured, vb::Val(ct_params[ct::ct_temperature]));
    results.turns_ratio = eval::turns_ratio_of(ct_results.rct_measured, stage.data, test_freq);

    if (const auto limit =
            eval::turns_ratio_limit(yjbm, vb::Val(Combo7.Text()), results.turns_ratio)) {
        // No ratio the model can measure: the test did not finish, and tells no verdict.
        end_test_abnormally(zlink::StopOrder::RatioLimit);
        platform::runtime().message_box(*limit, platform::MsgButtons::OK,
                                        platform::MsgIcon::Critical, "停止输出");
        link_state.current.value = 0;
        return;
    }

    guess_ratio_primary();
    isn_guessed = 0;

    if (ratio_two_point == 0) {
        eval::interpolate_step_currents(stage.data, results, lower_burden_mode == 1, test_freq);
    }
    const double isn = vb::Val(ct_params[ct::rated_isn]);
    results.rated_ratio = eval::to_single(vb::checked_div(vb::Val(ct_params[ct::rated_ipn]), isn));
    const eval::RatioRating rating{number_of(ct_params[ct::rated_va]), static_cast<float>(isn),
                                   number_of(ct_params[ct::rated_pf]),
                                   vb::Val(ct_params[ct::extension]), lower_burden_va};
    const std::vector<int> points =
        eval::computed_points(ratio_two_point == 1, lower_burden_mode == 1, isn);

    eval::compute_point_errors(eval::PointError::Ratio, stage.data, results, rating, points,
                               test_freq);
    Text32.set_Text(eval::rated_ratio_text(ct_params[ct::rated_ipn], ct_params[ct::rated_isn],
                                           results.ratio_errors[1]));
    Text33.set_Text(eval::ratio_error_text(results.ratio_errors[1]));
    eval::compute_point_errors(eval::PointError::Phase, stage.data, results, rating, points,
                               test_freq);

    guess_metering_class();
    // The display, the marks and the verdict come from the kept measurement, as every later
    // judgement of it does.
    keep_ratio_measurement();
    judge_kept_ratio();
    ratio_verdict_step();
}

void Form1::guess_ratio_primary() {
    eval::RatioResults& results = ct_results.ratio;
    const eval::IpnGuess guess = eval::guess_rated_primary(
        ct_results.rct_measured, results.turns_ratio, tables::std_primary_currents);
    results.isn_guess = guess.isn_guess;
    results.ipn_estimate = guess.ipn_estimate;
    // Once found, the guess holds until the next ratio test starts.
    if (results.ipn_found != 1) {
        results.ipn_chosen = guess.ipn_chosen;
        results.ipn_found = 1;
    }

    if (yjbm == 3 || yjbm == 5 || yjbm == 7) {
        Text66.set_Text(eval::guessed_ratio_text(results.ipn_chosen, results.isn_guess));
    } else if (yjbm == 6) {
        Text66.set_Text("");
        Text66.set_Enabled(false);
        Text66.set_BackColor(vb::vbButtonFace);
        Label82.set_Enabled(false);
    }

    if (Combo6.Text() != "?" && isn_guessed != 1) return;
    const auto put = [&](float ipn) {
        const std::string text = vb::single_to_text(ipn);
        Combo6.set_Text(text);
        ct_params[ct::rated_ipn] = text;
    };
    put(results.ipn_chosen);
    const float scaled =
        eval::rated_primary_for_shown_isn(results.ipn_chosen, results.isn_guess, Combo7.Text());
    if (scaled != 0) put(scaled);
}

void Form1::guess_metering_class() {
    if (Combo10.Text() != "M" || Combo3.Text() != "?") return;
    if (ratio_two_point != 0) return;
    const eval::RatioResults& results = ct_results.ratio;
    if (const auto index = eval::guess_metering_class(results.ratio_errors, results.phase_errors,
                                                      lower_burden_mode == 1)) {
        Combo3.set_ListIndex(*index);
    }
}

}  // namespace app
