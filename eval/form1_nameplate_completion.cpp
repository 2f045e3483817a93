// Completion of the nameplate values entered as "?": each value goes into its entry box first
// (whose own handler runs at once and may change further boxes) and then into the record, so
// the record holds the value chosen here.

#include "eval/form1_evaluation_steps.h"
#include "eval/nameplate_completion.h"
#include "vb/vb.h"

namespace eval::form1 {

namespace {

void select(forms::ComboBox& box, int index) {
    // An index beyond the list leaves the box unchanged, while the callers still write their value
    // to the record.
    if (index < box.ListCount()) box.set_ListIndex(index);
}

void complete_class(app::Form1& f, const KneePoint& knee) {
    // Cleared first, so the flag speaks for this completion only and not for an earlier one.
    f.class_guessed = 0;
    if (f.Combo10.Text() != "?") return;
    f.class_guessed = 1;
    const std::string_view cls = guessed_class(knee.ug, f.ct_results.rct_measured, f.exc_urms[0]);
    select(f.Combo10, cls == "M" ? 2 : 1);
    f.ct_params[app::ct::ct_class] = std::string(cls);
    // The box is read back here, so the ratio mode follows the class it really shows after its
    // handler has run.
    if (f.Combo10.Text() != "M") {
        f.lower_burden_mode = 0;
        f.ratio_two_point = 1;
    } else {
        f.ratio_two_point = 0;
    }
}

void complete_secondary_current(app::Form1& f) {
    f.isn_guessed = 0;
    if (f.Combo7.Text() != "?") return;
    f.isn_guessed = 1;
    const int isn = guessed_isn(f.ct_results.rct_measured);
    select(f.Combo7, isn == 1 ? 1 : 2);
    f.ct_params[app::ct::rated_isn] = std::to_string(isn);
}

void complete_accuracy(app::Form1& f) {
    if (!protection_family(f.Combo10.Text()) || f.Combo3.Text() != "?") return;
    select(f.Combo3, 1);
    f.ct_params[app::ct::accuracy_p] = "5P";
}

void apply(app::Form1& f, const PowerFactorChoice& pf) {
    // A negative index means the value is written as text instead. Box and record are kept
    // separately because their spelling can differ, as with "1.0" and "1" in complete_nameplate.
    if (pf.list_index >= 0) {
        select(f.Combo4, pf.list_index);
    } else {
        f.Combo4.set_Text(pf.box_text);
    }
    f.ct_params[app::ct::rated_pf] = pf.record;
}

void estimate_burden(app::Form1& f) {
    // The knee by the slope rule of 30 degrees, or the highest voltage when there is none.
    double knee = uig(excitation_curve(f), "ANSI30").ug;
    f.ct_params[app::ct::standard] = f.Combo9.Text();
    if (knee == 0) knee = f.exc_urms[0];
    const double isn = vb::Val(f.Combo7.Text());
    // Must come before the estimate, which reads the accuracy from Combo3 and would otherwise get
    // the "?".
    complete_accuracy(f);
    const std::string cls = f.Combo10.Text();
    const std::string standard = f.Combo9.Text();
    const std::optional<double> burden =
        estimated_burden({cls, standard, f.Combo3.Text(), f.Combo5.Text(), knee, isn});
    // Without an estimate the box keeps its "?", and the end of complete_nameplate fills in 2.5 VA
    // with power factor 1.
    if (!burden) return;
    const std::string text = vb::single_to_text(static_cast<float>(*burden));
    f.Combo1.set_Text(text);
    f.ct_params[app::ct::rated_va] = text;
    // A power factor entered by the operator stays; only a "?" is replaced.
    if (f.Combo4.Text() == "?") apply(f, power_factor_for_estimate(cls, standard, *burden));
}

void complete_power_factor(app::Form1& f) {
    complete_accuracy(f);
    if (f.Combo4.Text() != "?") return;
    const auto pf =
        power_factor_for_given_burden(f.Combo10.Text(), f.Combo9.Text(), vb::Val(f.Combo1.Text()));
    if (pf) apply(f, *pf);
}

}  // namespace

void complete_nameplate(app::Form1& f, const KneePoint& knee) {
    // The order matters: estimate_burden reads both the class and the secondary current from their
    // boxes, so these must be completed first.
    complete_class(f, knee);
    complete_secondary_current(f);
    if (f.Combo1.Text() == "?") {
        estimate_burden(f);
    } else {
        complete_power_factor(f);
    }
    const std::string cls = f.Combo10.Text();
    if (cls == "P" || cls == "PR" || cls == "PX") {
        f.Command2.set_Enabled(true);
        f.Command3.set_Enabled(true);
    }
    // Reached with a "?" only when the burden could not be estimated. The default replaces the
    // power factor too, even one the operator entered.
    if (f.Combo1.Text() == "?") {
        f.Combo1.set_Text("2.5");
        f.ct_params[app::ct::rated_va] = "2.5";
        f.Combo4.set_Text("1.0");
        f.ct_params[app::ct::rated_pf] = "1";
    }
}

}  // namespace eval::form1
