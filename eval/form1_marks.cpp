// The marks of the excitation side on the evaluation page, the excitation verdict and the
// overall result with its colour.

#include "eval/form1_evaluation_steps.h"
#include "eval/marks.h"

namespace eval::form1 {

namespace {

// The class, standard, method and ratings the marks read, as their boxes show them.
struct MarkRatings {
    std::string cls, standard, method, accuracy, limit, rated_ts, rated_ktd, rated_kssc;
};

MarkRatings mark_ratings(const app::Form1& f) {
    return {f.Combo10.Text(), f.Combo9.Text(), f.Combo2.Text(), f.Combo3.Text(),
            f.Combo5.Text(),  f.Text69.Text(), f.Text68.Text(), f.Combo12.Text()};
}

}  // namespace

std::vector<std::string> rated_texts_of_marks(const app::Form1& f) {
    const MarkRatings r = mark_ratings(f);
    return {r.cls,   r.standard, r.method,    r.accuracy,
            r.limit, r.rated_ts, r.rated_ktd, r.rated_kssc};
}

void set_marks_and_verdict(app::Form1& f) {
    f.Text17.set_Text(f.ct_params[app::ct::standard]);
    for (const int i : kExcitationMarkElements) f.TextBox73[i].set_Text("");

    const MarkRatings r = mark_ratings(f);
    const std::string composite = f.Text3.Text(), alf = f.Text67.Text(), kr = f.Text4.Text(),
                      ts = f.Text18.Text(), fs = f.Text15.Text(), peak = f.Text22.Text(),
                      ktd = f.Text7.Text(), kssc = f.Text56.Text();
    const ExcitationMarks m =
        excitation_marks({r.cls, r.standard, r.method, composite, alf, kr, ts, fs, peak, ktd, kssc,
                          r.accuracy, r.limit, r.rated_ts, r.rated_ktd, r.rated_kssc});
    f.TextBox73[0].set_Text(m.composite_error);
    f.TextBox73[1].set_Text(m.alf);
    f.TextBox73[2].set_Text(m.kr);
    f.TextBox73[3].set_Text(m.ts);
    f.TextBox73[4].set_Text(m.fs);
    f.TextBox73[8].set_Text(m.peak_error);
    f.TextBox73[9].set_Text(m.ktd_kssc);
    // A class without a rule gives the curve no verdict: none of an earlier class stays.
    f.ct_results.excitation_verdict = m.verdict.value_or(0);

    // The ratio side is judged under the same nameplate, then the overall result.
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
