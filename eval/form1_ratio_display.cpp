// Form1: the ratio results as the operator sees them, the marks of the CT's type and the ratio
// verdict with the step that ends the ratio test (and, in the automatic sequence, starts the
// polarity measurement).

#include "app/form1.h"
#include "eval/ratio_display.h"
#include "eval/ratio_evaluation.h"
#include "eval/ratio_marks.h"
#include "link/link_codes.h"
#include "link/ratio_steps.h"
#include "platform/runtime.h"
#include "testctl/output_word.h"
#include "vb/vb.h"

namespace app {

namespace {

const char* mark_text(bool pass) {
    return pass ? eval::kPassMark : eval::kFailMark;
}

// Writes the marks the judgement gives; a mark it leaves out keeps its text.
void write_marks(Form1& f, const eval::RatioMarks& marks) {
    if (marks.ratio_error) f.TextBox73[6].set_Text(mark_text(*marks.ratio_error));
    if (marks.phase) f.TextBox73[5].set_Text(mark_text(*marks.phase));
    if (marks.turns_ratio) f.TextBox73[7].set_Text(mark_text(*marks.turns_ratio));
}

}  // namespace

void Form1::write_result_grids(bool two_point) {
    const eval::RatioResults& results = ct_results.ratio;
    const bool rounding = Check9.Value() == 1;
    const std::string accuracy = ct_params[ct::accuracy_m];
    // One list of cells serves both grids, so the ratio error and the phase error of the same
    // measuring point share a row, a column and an array index.
    const auto cells = eval::result_cells(two_point, lower_burden_mode == 1, accuracy);
    for (const eval::ResultCell& c : cells) {
        const float v = results.ratio_errors[static_cast<std::size_t>(c.index)];
        MSFlexGrid2.set_TextMatrix(c.row, c.col,
                                   eval::ratio_cell_text(v, two_point, rounding, accuracy));
    }
    for (const eval::ResultCell& c : cells) {
        const float v = results.phase_errors[static_cast<std::size_t>(c.index)];
        MSFlexGrid1.set_TextMatrix(c.row, c.col,
                                   eval::phase_cell_text(v, two_point, rounding, accuracy));
    }
}

// Must run before set_protective_marks_and_verdict, which reads the grids, Text35 and the marks
// back as text.
void Form1::show_ratio_results(bool two_point) {
    const eval::RatioResults& results = ct_results.ratio;
    Text34.set_Text(eval::phase_summary_text(results.phase_errors[1]));
    if (yjbm == zlink::MODEL_P_ONLY) {
        // This model shows no turns ratio, so its boxes are emptied, greyed and disabled together
        // with their labels.
        for (forms::TextBox* box : {&Text35, &Text23}) {
            box->set_Text("");
            box->set_Enabled(false);
            box->set_BackColor(vb::vbButtonFace);
        }
        Label68.set_Enabled(false);
        Label31.set_Enabled(false);
    } else if (yjbm == 3 || yjbm == 7 || yjbm == 6) {
        // For model values in neither branch both boxes keep the text they had.
        Text35.set_Text(eval::turns_ratio_error_text(results.turns_ratio, results.rated_ratio));
        Text23.set_Text(vb::Format(static_cast<double>(results.turns_ratio), "#0.000"));
    }
    write_result_grids(two_point);
    // The metering marks are judged from the grid texts, so the grids must be written first. With
    // Check9 ticked, the rounded values are therefore the ones judged.
    if (Combo10.Text() == "M") {
        const auto cell = [](const forms::Grid& grid) {
            return [&grid](int n) { return grid.TextArray(n); };
        };
        write_marks(*this,
                    eval::metering_marks(Combo3.Text(), cell(MSFlexGrid2), cell(MSFlexGrid1)));
    }
}

void Form1::set_protective_marks_and_verdict() {
    // TextArray counts cells row by row, so with seven columns row 1, column 5 is 1 * 7 + 5 = 12.
    // Another column count would move the index.
    constexpr int kRatedCurrentCell = 12;  // row 1 (rated burden), column 5 (100 %)
    const std::string type = Combo10.Text();
    const std::string accuracy = Combo3.Text();
    if (type != "M") {
        // The judged values are the displayed ones, with the rounding of the display. An empty
        // cell or box counts as 0.
        write_marks(*this, eval::protective_marks(type, accuracy,
                                                  vb::Val(MSFlexGrid2.TextArray(kRatedCurrentCell)),
                                                  vb::Val(MSFlexGrid1.TextArray(kRatedCurrentCell)),
                                                  vb::Val(Text35.Text())));
    }
    // Built from the mark texts, so it must follow every write_marks call; for class M those marks
    // come from show_ratio_results. When no verdict can be given the old one stays, which is why
    // judge_kept_ratio sets it to 0 beforehand.
    if (const auto verdict = eval::ratio_verdict_of(type, accuracy, TextBox73[5].Text(),
                                                    TextBox73[6].Text(), TextBox73[7].Text())) {
        ct_results.ratio_verdict = static_cast<std::int16_t>(*verdict);
    }
}

void Form1::ratio_verdict_step() {
    link_gap();
    Command4.set_Enabled(true);
    Command5.set_Enabled(false);
    Command29[3].set_Enabled(true);
    // Both flags are set before Command13_Click, so the handler already finds the results ready.
    ct_results.ratio.ratio_results_ready = 1;
    link_state.ratio.summary_pending = 1;
    Command13_Click();

    const float turns_ratio = ct_results.ratio.turns_ratio;
    // A stopped sequence starts nothing more.
    if (auto_running == 1 && auto_polarity == 1) {
        // Leaves without a message when the sequence may not go on, before the output word is
        // written.
        if (!next_item_may_start()) return;
        // The output word goes out before the pulse, whose amplitude is worked out from the
        // measured data and the turns ratio.
        write_output_word(testctl::OUTPUT_WORD_TEST);
        send_polarity_pulse(zlink::polarity_amplitude(link_state.ratio.data.bbdy[0], turns_ratio));
    } else if (eval::turns_ratio_implausible(turns_ratio)) {
        // Reached only when no polarity measurement is due, so the box cannot hold up an automatic
        // sequence that goes on to polarity.
        platform::runtime().message_box("变比值过大，请检查一次侧接线！", platform::MsgButtons::OK,
                                        platform::MsgIcon::Critical, "停止输出");
    }
}

}  // namespace app
