// Clearing of results: the result boxes of the excitation page (CLSW) and all CT test data
// (CHCL, from the settings page's Command6), the curve drawn from them included. Nameplate
// settings, PT results and files stay.

#include "app/form1.h"
#include "curves/form1_curve_frame.h"

namespace app {

void Form1::CLSW() {
    for (forms::TextBox* box : {&Text1, &Text2, &Text3, &Text67, &Text15, &Text16, &Text18, &Text4,
                                &Text6, &Text7, &Text56, &Text22, &Text5, &Text17}) {
        box->set_Text(" ");
    }
    Text24.set_Text("");
    Text65.set_Text("");
}

void Form1::CHCL() {
    curves::CurveViewState& view = curve_view;
    ct_results.excitation_verdict = 0;
    ct_results.ratio_verdict = 0;
    ct_results.kept_ratio.reset();
    ct_results.excitation_nameplate.clear();
    ct_results.excitation_awaited = false;
    ct_results.ratio_awaited = false;
    for (int i = 0; i <= 9; ++i) TextBox73[i].set_Text("");
    TextBox73[11].set_Text("");

    uin = 0;
    curve_of_pt = false;
    view.user_count = 0;
    view.user5_count = 0;
    view.user10_count = 0;
    ct_results.curve10.last = 0;
    ct_results.curve5.last = 0;

    Command1.set_Enabled(false);
    Command2.set_Enabled(false);
    Command3.set_Enabled(false);
    Label8[0].set_Visible(false);
    Label8[1].set_Visible(false);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &Text8, &Text9, &Command7, &Command8, &Command28, &Command31}) {
        c->set_Visible(false);
    }
    Command26.set_Enabled(false);
    // The picture goes with the data it showed: no curve, knee mark or cursor line stays drawn,
    // and no cursor follows the mouse over the empty picture.
    view.plot_type = 0;
    curves::form1::clear_plot(Picture1);

    for (int i = 0; i <= 9; ++i) {
        view.user_volts[std::size_t(i)] = 0;
        view.user_amps[std::size_t(i)] = 0;
    }
    for (int i = 0; i <= 7; ++i) {
        const auto at = static_cast<std::size_t>(i);
        view.user5_m[at] = view.user5_zl[at] = view.user10_m[at] = view.user10_zl[at] = 0;
    }

    // Rows 47 on (the error-curve tables) keep their text until a table view rebuilds the grid.
    for (int row = 1; row <= 46; ++row) {
        for (int col = 1; col <= 5; ++col) {
            MSFlexGrid3.set_Col(col);
            MSFlexGrid3.set_Row(row);
            MSFlexGrid3.set_Text("");
        }
    }
    for (int row = 1; row <= 4; ++row) {
        for (int col = 0; col <= 6; ++col) {
            MSFlexGrid1.set_TextMatrix(row, col, "");
            MSFlexGrid2.set_TextMatrix(row, col, "");
        }
    }

    CLSW();
    for (forms::TextBox* box :
         {&Text32, &Text33, &Text34, &Text23, &Text24, &Text35, &Text66, &Text70, &Text41}) {
        box->set_Text(" ");
    }
    Text71.set_Text("");
    for (forms::TextBox* box : {&Text27, &Text28, &Text36, &Text37, &Text40, &Text50, &Text51,
                                &Text52, &Text53, &Text54, &Text8, &Text9}) {
        box->set_Text(" ");
    }

    // The burden reading kept for the report goes with the burden boxes above.
    link_state.burden_measured = {};

    exc_urms[0] = 0;
    exc_irms[0] = 0;
    exc_ipeak[0] = 0;
    exc_remanence[0] = 0;
    ct_results.exc_inductance[0] = 0;
    for (eval::ErrorCurve* curve : {&ct_results.curve10, &ct_results.curve5}) {
        if (!curve->entries.empty()) curve->entries[0] = {};
    }
}

void Form1::Command6_Click() {
    ct_curve_ready = 0;
    pt_curve_ready = 0;
    CHCL();
}

}  // namespace app
