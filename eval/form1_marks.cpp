// The marks of the excitation side on the evaluation page, the excitation verdict and the
// overall result with its colour.

#include "eval/form1_evaluation_steps.h"
#include "eval/marks.h"

namespace eval::form1 {

void set_marks_and_verdict(app::Form1& f) {
    f.Text17.set_Text(f.ct_params[app::ct::standard]);
    for (const int i : kExcitationMarkElements) f.TextBox73[i].set_Text("");

    const std::string cls = f.Combo10.Text(), standard = f.Combo9.Text(), method = f.Combo2.Text();
    const std::string composite = f.Text3.Text(), alf = f.Text67.Text(), kr = f.Text4.Text(),
                      ts = f.Text18.Text(), fs = f.Text15.Text(), peak = f.Text22.Text(),
                      ktd = f.Text7.Text(), kssc = f.Text56.Text();
    const std::string accuracy = f.Combo3.Text(), limit = f.Combo5.Text(),
                      rated_ts = f.Text69.Text(), rated_ktd = f.Text68.Text(),
                      rated_kssc = f.Combo12.Text();
    const ExcitationMarks m =
        excitation_marks({cls, standard, method, composite, alf, kr, ts, fs, peak, ktd, kssc,
                          accuracy, limit, rated_ts, rated_ktd, rated_kssc});
    f.TextBox73[0].set_Text(m.composite_error);
    f.TextBox73[1].set_Text(m.alf);
    f.TextBox73[2].set_Text(m.kr);
    f.TextBox73[3].set_Text(m.ts);
    f.TextBox73[4].set_Text(m.fs);
    f.TextBox73[8].set_Text(m.peak_error);
    f.TextBox73[9].set_Text(m.ktd_kssc);
    if (m.verdict) f.ct_results.excitation_verdict = *m.verdict;

    // The ratio side is judged under the same nameplate, then the overall result from both.
    f.judge_kept_ratio();
    f.show_overall_result();
}

}  // namespace eval::form1

namespace app {

void Form1::TextBox73_Change(int index) {
    if (index != 11) return;
    const std::string text = TextBox73[11].Text();
    TextBox73[11].set_BackColor(text == "通过"   ? vb::RGB(0, 125, 141)
                                : text == "失败" ? vb::RGB(255, 0, 0)
                                                 : vb::vbWindowBackground);
}

}  // namespace app
