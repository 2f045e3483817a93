// The CT evaluation run: which steps run for the model and the curve at hand, in their order.

#include "eval/form1_evaluation_steps.h"
#include "link/link_codes.h"
#include "platform/runtime.h"
#include "vb/vb.h"

namespace app {

void Form1::bind_eval_events() {
    Command1.Click = on(&Form1::Command1_Click);
    Command6.Click = on(&Form1::Command6_Click);
    TextBox73.bind(&forms::TextBox::Change, on(&Form1::TextBox73_Change));
}

void Form1::Command1_Click() {
    namespace steps = eval::form1;
    curves::CurveViewState& view = curve_view;
    view.add_to_curve5 = 0;
    view.add_to_curve10 = 0;

    bool evaluate = false;
    bool plot_drawn = false;
    // The cases are tried in order. The M-only model comes before the voltage and point checks, so
    // they cannot stop it, and it is evaluated without showing a table or a plot.
    if (curve_of_pt) {
        // The arrays hold a PT's curve: there is no CT curve to evaluate.
        Command1.set_Enabled(false);
        Command2.set_Enabled(false);
        Command3.set_Enabled(false);
        ct_curve_ready = 0;
    } else if (yjbm == zlink::MODEL_M_ONLY) {
        Text17.set_Text(ct_params[ct::standard]);
        evaluate = true;
    } else if (exc_urms[0] > 5050.0F && yjbm == zlink::MODEL_P_ONLY) {
        Command1.set_Enabled(false);
        Command2.set_Enabled(false);
        Command3.set_Enabled(false);
        ct_curve_ready = 0;
        platform::runtime().message_box("拐点电压大于5000V！", platform::MsgButtons::OK,
                                        platform::MsgIcon::Critical, "异常提示");
    } else if (!(uin_single > 2)) {
        Command1.set_Enabled(false);
        Command2.set_Enabled(false);
        Command3.set_Enabled(false);
        ct_curve_ready = 0;
    } else if (steps::show_excitation_data(*this)) {
        evaluate = true;
        // Read before the flip below, while table_view still tells which view this run showed; the
        // knee marker belongs on the plot alone.
        plot_drawn = curve_view.table_view != 1;
    }

    if (evaluate) {
        judge_excitation_curve(plot_drawn);
        // The next press shows the other view. A refused curve leaves the choice as it was.
        curve_view.table_view = curve_view.table_view == 1 ? 0 : 1;
    }
    // Runs after a refusal too: the marks are set again from what the boxes hold, and the kept
    // ratio measurement is judged again with them.
    steps::set_marks_and_verdict(*this);
}

}  // namespace app
