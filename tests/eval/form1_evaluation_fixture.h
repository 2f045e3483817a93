#pragma once
// The main window started on the virtual-clock runtime, with a CT excitation curve put into its
// curve members as the current board's curve stream leaves them.

#include <algorithm>
#include <string>

#include "eval/ct_parameters.h"
#include "model_ct.h"
#include "tests/support/program/program_harness.h"

namespace eval_test {

class EvaluationFormTest : public test_support::ProgramHarness {
  protected:
    // The page the curve is shown on, started.
    app::Form1& window() {
        if (!form) start();
        return *form;
    }

    // A curve as the end of an excitation run leaves it: points, last index, inductances, and
    // the frequency the run drove the CT at.
    void inject(const ModelCurve& c, double rct = 2.0, float run_hz = 50) {
        app::Form1& f = window();
        f.exc_urms = c.urms;
        f.exc_irms = c.irms;
        f.exc_ipeak = c.ipeak;
        f.exc_remanence = c.remanence;
        f.exc_l = c.inductance;
        f.uin = static_cast<std::int16_t>(c.uin);
        f.uin_single = static_cast<float>(c.uin);
        f.ct_results.rct_measured = rct;
        f.link_state.excitation_freq = run_hz;
    }

    // The excitation stop's call: curve ready, plot first.
    void evaluate_after_run() {
        app::Form1& f = window();
        f.Command1.set_Enabled(true);
        f.ct_curve_ready = 1;
        f.curve_view.table_view = 0;
        f.Command1_Click();
    }

    void choose_class(const std::string& cls) {
        choose(window().Combo10, cls);
        window().ct_params[app::ct::ct_class] = cls;
    }

    void set_standard(const std::string& standard) {
        choose(window().Combo9, standard);
        window().ct_params[app::ct::standard] = standard;
    }

    // A 10 VA, 1 A nameplate read at 75 degC: what Ts and the transient factors need.
    void rate_10va_1a_at_75() {
        app::Form1& f = window();
        f.Combo1.set_Text("10");
        f.ct_params[app::ct::rated_va] = "10";
        choose(f.Combo7, "1");
        f.ct_params[app::ct::rated_isn] = "1";
        f.ct_params[app::ct::ct_temperature] = "75";
    }

    std::string mark(int i) { return window().TextBox73[i].Text(); }
};

}  // namespace eval_test
