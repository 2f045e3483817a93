// Form1: the CT judged under the nameplate in force. The ratio evaluation keeps what the ratio
// stage measured; every evaluation and every save judge that measurement again (its errors for
// the rated primary current and the winding temperature in force, the marks and the ratio
// verdict for the class in force) and, at the save, the excitation curve again when the
// settings or any rated value its marks read changed since it was last judged. A measurement
// that cannot be judged under the nameplate in force (the ratio stage would have driven other
// levels) shows no result and no verdict. The overall result always comes from one rule over
// the items asked for (eval/ct_verdict.h).

#include "app/form1.h"
#include "eval/ct_verdict.h"
#include "eval/form1_evaluation_steps.h"
#include "eval/marks.h"
#include "link/link_codes.h"
#include "link/ratio_steps.h"
#include "vb/vb.h"

namespace app {

namespace {

// The settings the excitation side is judged by: the nameplate from the class on, without the
// names, dates and times, and every rated value its marks read as its box shows it (the record
// does not keep all of them for every class).
std::vector<std::string> excitation_nameplate_of(const Form1& f) {
    std::vector<std::string> out;
    for (int i = ct::ct_class; i <= ct::tfr_ms; ++i) {
        if (i != ct::test_time) out.push_back(f.ct_params[static_cast<std::size_t>(i)]);
    }
    for (std::string& rating : eval::form1::rated_texts_of_marks(f)) {
        out.push_back(std::move(rating));
    }
    return out;
}

// The data cells of the result grids: rows 1 and, with a lower-limit burden, 2; columns 2 to
// 6. Without a lower-limit burden row 2 keeps the blanks the ratio stage gave it.
void empty_result_cells(forms::Grid& grid, bool lower_burden) {
    const int last_row = lower_burden ? 2 : 1;
    for (int row = 1; row <= last_row && row < grid.Rows(); ++row) {
        for (int col = 2; col <= 6 && col < grid.Cols(); ++col) grid.set_TextMatrix(row, col, "");
    }
}

}  // namespace

eval::RatioMeasuringBasis Form1::ratio_basis_in_force() const {
    eval::RatioMeasuringBasis b;
    b.isn = ct_params[ct::rated_isn];
    b.va = ct_params[ct::rated_va];
    b.pf = ct_params[ct::rated_pf];
    b.extension = ct_params[ct::extension];
    b.frequency = ct_params[ct::rated_frequency];
    b.metering = ct_params[ct::ct_class] == "M";
    b.lower_burden =
        zlink::lower_burden_mode_of(ct_params[ct::rated_va], ct_params[ct::rated_pf],
                                    b.metering ? 0 : 1, lower_burden_va, lower_burden_pf) == 1;
    if (b.lower_burden) {
        b.lower_va = lower_burden_va;
        b.lower_pf = lower_burden_pf;
    }
    return b;
}

void Form1::keep_ratio_measurement() {
    eval::KeptRatioMeasurement kept;
    kept.data = link_state.ratio.data;
    kept.rct_measured = ct_results.rct_measured;
    kept.turns_ratio = ct_results.ratio.turns_ratio;
    kept.test_freq = link_state.test_freq;
    kept.rating = {static_cast<float>(vb::Val(ct_params[ct::rated_va])),
                   static_cast<float>(vb::Val(ct_params[ct::rated_isn])),
                   static_cast<float>(vb::Val(ct_params[ct::rated_pf])),
                   vb::Val(ct_params[ct::extension]), lower_burden_va};
    kept.two_point = ratio_two_point == 1;
    kept.lower_burden = lower_burden_mode == 1;
    kept.basis = ratio_basis_in_force();
    // The mode the stage ran is what the measurement holds, whatever the class box says now.
    kept.basis.metering = !kept.two_point;
    kept.basis.lower_burden = kept.lower_burden;
    kept.basis.lower_va = kept.lower_burden ? lower_burden_va : 0;
    kept.basis.lower_pf = kept.lower_burden ? lower_burden_pf : 0;
    ct_results.kept_ratio = kept;
    ct_results.ratio_awaited = false;
}

void Form1::judge_kept_ratio() {
    if (!ct_results.kept_ratio) return;
    const eval::KeptRatioMeasurement& kept = *ct_results.kept_ratio;
    eval::RatioResults& results = ct_results.ratio;
    const eval::RatioMeasuringBasis in_force = ratio_basis_in_force();
    if (!eval::judgeable_under(kept.basis, in_force) ||
        !eval::recompute_kept_errors(kept, vb::Val(ct_params[ct::rated_ipn]),
                                     vb::Val(ct_params[ct::ct_temperature]), results)) {
        empty_ratio_results();
        return;
    }
    Text32.set_Text(eval::rated_ratio_text(ct_params[ct::rated_ipn], ct_params[ct::rated_isn],
                                           results.ratio_errors[1]));
    Text33.set_Text(eval::ratio_error_text(results.ratio_errors[1]));
    for (const int i : eval::kRatioMarkElements) TextBox73[i].set_Text("");
    ct_results.ratio_verdict = 0;
    for (forms::Grid* grid : {&MSFlexGrid2, &MSFlexGrid1}) {
        empty_result_cells(*grid, kept.lower_burden);
    }
    show_ratio_results(!in_force.metering);
    set_protective_marks_and_verdict();
    results.ratio_results_ready = 1;
}

void Form1::empty_ratio_results() {
    const bool lower_burden = ct_results.kept_ratio && ct_results.kept_ratio->lower_burden;
    for (forms::Grid* grid : {&MSFlexGrid2, &MSFlexGrid1}) empty_result_cells(*grid, lower_burden);
    for (forms::TextBox* box : {&Text32, &Text33, &Text34, &Text35, &Text23}) box->set_Text("");
    for (const int i : eval::kRatioMarkElements) TextBox73[i].set_Text("");
    ct_results.ratio_verdict = 0;
    ct_results.ratio.ratio_results_ready = 0;
}

eval::Overall Form1::ct_overall_verdict() const {
    const eval::CtResults& r = ct_results;
    const eval::ItemState items[] = {
        eval::item_state({.awaited = r.excitation_awaited,
                          .measured = !r.excitation_nameplate.empty(),
                          .verdict = r.excitation_verdict,
                          .judged_by_class = eval::has_excitation_rule(Combo10.Text())}),
        eval::item_state({.awaited = r.ratio_awaited,
                          .measured = r.kept_ratio.has_value(),
                          .verdict = r.ratio_verdict}),
    };
    return eval::overall_verdict(items);
}

void Form1::show_overall_result() {
    TextBox73[eval::kOverallResultElement].set_Text(
        std::string(eval::overall_text(ct_overall_verdict())));
}

void Form1::judge_excitation_curve(bool plot_drawn) {
    namespace steps = eval::form1;
    const eval::KneePoint knee = eval::uig(steps::excitation_curve(*this), ct_params[ct::standard]);
    if (!knee.exists()) {
        Text1.set_Text("无拐点");
        Text2.set_Text("无拐点");
    }
    steps::complete_nameplate(*this, knee);
    if (knee.exists()) {
        Text1.set_Text(vb::Format(knee.ug, "####0.000"));
        Text2.set_Text(vb::Format(knee.ig, "####0.00000"));
        if (plot_drawn && yjbm != zlink::MODEL_M_ONLY) steps::draw_knee_marker(*this, knee);
    }
    steps::evaluate_parameters(*this, knee);
    ct_results.excitation_nameplate = excitation_nameplate_of(*this);
    // The curve the last run measured whole has its verdict; a curve an operator evaluates
    // after a run that was cut is not that run's.
    if (ct_curve_ready == 1) ct_results.excitation_awaited = false;
}

void Form1::judge_ct_again() {
    const std::vector<std::string>& judged = ct_results.excitation_nameplate;
    if (!judged.empty() && judged != excitation_nameplate_of(*this)) {
        // The curve judged again as the evaluation does, the views left as they are.
        if (yjbm == zlink::MODEL_M_ONLY) {
            Text17.set_Text(ct_params[ct::standard]);
        } else {
            CLSW();
        }
        judge_excitation_curve(false);
        eval::form1::set_marks_and_verdict(*this);
        return;
    }
    judge_kept_ratio();
    show_overall_result();
}

}  // namespace app
