// Form1: the page change. Whoever turns the page (the operator, the hot keys, start-up, the
// model handling), the page now shown is brought up to date, and on every change the CT
// summary, the defaults of empty entry boxes, the report name, the ratio test's plan and the
// burden rows of the ratio-result grids are refreshed.

#include "app/form1.h"
#include "app/tab_change.h"
#include "platform/date_text.h"
#include "platform/runtime.h"

namespace app {

namespace {

// Writes `text` into an entry box (text box or editable combo box) when it is empty; its
// change handler runs as for the operator's entry.
void fill_if_empty(forms::Control* box, const std::string& text) {
    if (auto* text_box = dynamic_cast<forms::TextBox*>(box)) {
        if (text_box->Text().empty()) text_box->set_Text(text);
    } else if (auto* combo = dynamic_cast<forms::ComboBox*>(box)) {
        if (combo->Text().empty()) combo->set_Text(text);
    }
}

}  // namespace

void Form1::SSTab1_Click(int /*previous_tab*/) {
    const int page = SSTab1.Tab();
    if (page == tab_change::kExcitationPage && ct_curve_ready == 1) {
        curve_view.table_view = 0;
        Command1_Click();
    } else if (page == tab_change::kPtPage && pt_curve_ready == 1) {
        curve_view.table_view = 0;
        Command26_Click();
    } else if (page == tab_change::kSettingsPage) {
        const platform::LocalDateTime now = platform::runtime().local_now();
        Text11.set_Text(platform::short_date_text(now));
        Text29.set_Text(platform::long_time_text(now));
    } else if (page == tab_change::kEvaluationPage) {
        set_up_evaluation_page();
    }
    show_ct_summary();
    fill_empty_entries();
    Text55.set_Text(ct_params[ct::report_name]);
    decide_ratio_plan();
    write_burden_rows();
}

void Form1::set_up_evaluation_page() {
    Text21[2].set_Text(Combo6.Text());
    Text21[3].set_Text(Combo7.Text());
    Text21[4].set_Text(Combo1.Text());
    Text21[5].set_Text(Combo4.Text());
    const std::string type = Combo10.Text();
    if (const auto text = tab_change::evaluation_class_text(type, Combo3.Text(), Combo5.Text())) {
        Text21[0].set_Text(*text);
    }
    Text21[1].set_Text("IEC_" + Combo9.Text());
    for (int item = 6; item < tab_change::kEvaluationItems; ++item) Label9[item].set_Enabled(true);
    const std::string standard = Combo9.Text();
    const std::string accuracy = Combo3.Text();
    const std::string ktd_method = Combo2.Text();
    const std::string kssc = Combo12.Text();
    const std::string ktd = Text68.Text();
    const std::string ts = Text69.Text();
    const auto items =
        tab_change::evaluation_items({type, accuracy, standard, ktd_method, kssc, ktd, ts});
    if (!items) return;
    for (int item = 0; item < tab_change::kEvaluationItems; ++item) {
        Label9[item].set_Enabled((*items)[static_cast<std::size_t>(item)]);
    }
}

void Form1::show_ct_summary() {
    Text46.set_Text(ct_params[ct::ct_serial]);
    Text47.set_Text(Combo20[0].Text());
    Text48.set_Text(Combo20[1].Text());
    Text49.set_Text(Combo20[2].Text());
    Text42.set_Text(ct_params[ct::ct_class]);
    Text44.set_Text(ct_params[ct::rated_isn]);
    Text43.set_Text(Combo8.Text());
    Text45[0].set_Text(ct_params[ct::rated_ipn]);
    Text45[1].set_Text(ct_params[ct::rated_va]);
}

void Form1::fill_empty_entries() {
    for (const tab_change::EntryDefault& d : tab_change::kEntryDefaults) {
        fill_if_empty(find(d.control, d.index), d.text);
    }
}

void Form1::decide_ratio_plan() {
    const std::string type = Combo10.Text();
    const tab_change::RatioPlan plan = tab_change::ratio_plan(
        type, ct_params[ct::rated_va], ct_params[ct::rated_pf], lower_burden_va, lower_burden_pf);
    ratio_two_point = plan.ratio_two_point;
    lower_burden_mode = plan.lower_burden_mode;
    // The lower-limit burden stored for the rated secondary current shown comes back into its
    // boxes (the plan above was decided with the values from before).
    if (type == "M" && ct_params[ct::ct_class] == "M") restore_lower_burden();
}

void Form1::write_burden_rows() {
    const std::vector<tab_change::GridCell> cells =
        tab_change::burden_row_cells(ct_params[ct::rated_va], Combo4.Text(), lower_burden_mode,
                                     lower_burden_va, lower_burden_pf);
    for (forms::Grid* grid : {&MSFlexGrid1, &MSFlexGrid2}) {
        for (const tab_change::GridCell& cell : cells) {
            grid->set_TextMatrix(cell.row, cell.col, cell.text);
        }
    }
}

}  // namespace app
