// The CT evaluation on the main window: which steps run for the model and the curve, the view
// it shows, the "?" completion through the entry boxes, the results and marks, the clearing.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "form1_evaluation_fixture.h"
#include "link/link_codes.h"
#include "vb/vb.h"

namespace {

using eval_test::EvaluationFormTest;
using eval_test::ModelCt;
using eval_test::ModelCurve;

// A protection CT with its knee at 400 V.
ModelCurve p_curve() {
    return ModelCt{400, 40, 30, 0.05, 50}.curve();
}

// A label with this text whose top-left corner lies within 60 units of (x, y): the plot moves
// its labels just inside the picture and off each other.
bool has_text(const forms::PictureBox& p, const std::string& text, double x, double y) {
    return std::any_of(p.display_list().begin(), p.display_list().end(),
                       [&](const forms::Primitive& q) {
                           return q.kind == forms::PrimitiveKind::Text && q.text == text &&
                                  std::abs(q.x1 - x) <= 60 && std::abs(q.y1 - y) <= 60;
                       });
}

std::size_t count_lines(const forms::PictureBox& p, vb::Color colour) {
    return static_cast<std::size_t>(std::count_if(
        p.display_list().begin(), p.display_list().end(), [&](const forms::Primitive& q) {
            return q.kind == forms::PrimitiveKind::Line && q.color == colour;
        }));
}

TEST_F(EvaluationFormTest, PonlyModelRefusesACurveAbove5050Volts) {
    struct Case {
        float top;
        std::int16_t model;
        bool refused;
    };
    for (const Case k : {Case{5050.0F, zlink::MODEL_P_ONLY, false},
                         Case{5050.1F, zlink::MODEL_P_ONLY, true}, Case{5050.1F, 3, false}}) {
        form.reset();
        ModelCurve c = p_curve();
        c.urms[0] = k.top;
        inject(c);
        window().yjbm = k.model;
        const std::size_t boxes = rt.message_boxes().size();
        evaluate_after_run();
        app::Form1& f = window();
        EXPECT_EQ(rt.message_boxes().size() - boxes, k.refused ? 1u : 0u) << k.top;
        if (k.refused) {
            const auto& box = rt.message_boxes().back();
            EXPECT_EQ(box.text, "拐点电压大于5000V！");
            EXPECT_EQ(box.title, "异常提示");
            EXPECT_EQ(box.icon, platform::MsgIcon::Critical);
        }
        EXPECT_EQ(f.Command1.Enabled(), !k.refused) << k.top;
        EXPECT_EQ(f.ct_curve_ready, k.refused ? 0 : 1) << k.top;
        EXPECT_EQ(f.curve_view.table_view, k.refused ? 0 : 1) << k.top;
    }
}

// Three points: refused without a message; the marks judge the boxes a fresh start emptied.
TEST_F(EvaluationFormTest, ShortCurveIsRefusedAndMarkedFromEmptyBoxes) {
    ModelCurve c = p_curve();
    c.uin = 2;
    inject(c);
    app::Form1& f = window();
    f.uin_single = 2;
    f.curve_view.table_view = 1;
    f.CLSW();
    choose_class("P");
    f.Command1.set_Enabled(true);
    f.Command2.set_Enabled(true);
    const std::size_t boxes = rt.message_boxes().size();
    f.Command1_Click();
    EXPECT_EQ(rt.message_boxes().size(), boxes);
    EXPECT_FALSE(f.Command1.Enabled());
    EXPECT_FALSE(f.Command2.Enabled());
    EXPECT_FALSE(f.Command3.Enabled());
    EXPECT_EQ(f.curve_view.table_view, 1);
    EXPECT_EQ(mark(0), "n/a");
    EXPECT_EQ(mark(1), "n/a");
    EXPECT_EQ(mark(11), "失败");
    EXPECT_EQ(f.TextBox73[11].BackColor(), vb::RGB(255, 0, 0));
}

TEST_F(EvaluationFormTest, PlotDecadesOfACurveBetween50mAAnd800mA) {
    // rms currents 0.05 ... 0.8 A over 20 ... 300 V.
    ModelCurve c;
    c.uin = 9;
    for (int i = 0; i <= c.uin; ++i) {
        const double t = i / 9.0;
        c.urms[i] = static_cast<float>(300 * std::pow(20 / 300.0, t));
        c.irms[i] = static_cast<float>(0.8 * std::pow(0.05 / 0.8, t));
        c.ipeak[i] = c.irms[i] * 1.5F;
        c.inductance[i] = 1;
    }
    inject(c);
    set_standard("60044-1");
    evaluate_after_run();
    app::Form1& f = window();
    EXPECT_EQ(f.curve_view.axis_i_min, 0.01);
    EXPECT_EQ(f.curve_view.axis_i_max, 1);
    for (const auto& [x, label] : {std::pair{90, "0.01"}, {540, "0.1"}, {990, "1.0"}}) {
        EXPECT_TRUE(has_text(f.Picture1, label, x - 38, 28)) << label;
    }
    EXPECT_TRUE(has_text(f.Picture1, "Irms (A)", 907, 60));
    EXPECT_EQ(count_lines(f.Picture1, vb::RGB(23, 0, 232)), 9u);  // the curve
    EXPECT_EQ(f.Frame1.Caption(), "励磁特性曲线(对数坐标)");
    EXPECT_EQ(f.Command1.Caption(), "励磁数据");
    EXPECT_FALSE(f.MSFlexGrid3.Visible());
    EXPECT_FALSE(f.Text8.Text().empty());
}

TEST_F(EvaluationFormTest, ManualPointButtonUpToNinePoints) {
    for (const int count : {9, 10}) {
        inject(p_curve());
        window().curve_view.user_count = static_cast<std::int16_t>(count);
        evaluate_after_run();
        EXPECT_EQ(window().Command28.Enabled(), count <= 9) << count;
        EXPECT_EQ(window().Command28.Caption(), "添加( " + std::to_string(count) + ")");
    }
}

// Each click shows the other view and repeats the evaluation.
TEST_F(EvaluationFormTest, ClicksAlternateTableAndPlot) {
    inject(p_curve());
    choose_class("P");
    evaluate_after_run();
    app::Form1& f = window();
    ASSERT_EQ(f.curve_view.table_view, 1);
    f.Text1.set_Text("stale");
    f.Command1_Click();
    EXPECT_TRUE(f.MSFlexGrid3.Visible());
    EXPECT_EQ(f.Command1.Caption(), "励磁曲线");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(0, 5), "L(H)");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(1, 1), vb::Format(f.exc_urms[0], "#####0.000"));
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(35, 1), vb::Format(f.exc_urms[34], "#####0.000"));
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(36, 1), "");
    EXPECT_NE(f.Text1.Text(), "stale");
    EXPECT_EQ(f.curve_view.table_view, 0);
    f.Command1_Click();
    EXPECT_FALSE(f.MSFlexGrid3.Visible());
    EXPECT_EQ(f.curve_view.table_view, 1);
}

// A view hears of each click's data table and plot once: the table, cleared and filled anew
// cell by cell, is one change of the grid's texts, and the plot, cleared and drawn anew item by
// item, one change of the picture's drawing. Between two clicks the view reads what changed,
// as it does once the click's event is over.
TEST_F(EvaluationFormTest, EachClickTellsItsTableOrItsPlotOnce) {
    inject(p_curve());
    choose_class("P");
    evaluate_after_run();
    app::Form1& f = window();
    int table_told = 0, plot_told = 0;
    f.MSFlexGrid3.changed.connect([&](forms::Control&, forms::Prop p) {
        if (p == forms::Prop::Cells) ++table_told;
    });
    f.Picture1.changed.connect([&](forms::Control&, forms::Prop p) {
        if (p == forms::Prop::Drawing) ++plot_told;
    });
    struct Click {
        const char* what;
        bool table;
    };
    const Click clicks[] = {{"the table", true},
                            {"the plot", false},
                            {"the table again", true},
                            {"the plot again", false}};
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.what);
        (void)f.MSFlexGrid3.text_changes();
        (void)f.Picture1.display_list();
        table_told = 0;
        plot_told = 0;
        f.Command1_Click();
        ASSERT_EQ(f.MSFlexGrid3.Visible(), click.table);
        EXPECT_EQ(table_told, click.table ? 1 : 0);
        EXPECT_EQ(plot_told, click.table ? 0 : 1);
    }
}

// The metering-only model shows no view but evaluates, and flips the toggle all the same.
TEST_F(EvaluationFormTest, MeteringOnlyModelEvaluatesWithoutAView) {
    inject(ModelCt{40, 5, 30, 0.05, 50}.curve(), 0.4);
    window().yjbm = zlink::MODEL_M_ONLY;
    choose_class("M");
    evaluate_after_run();
    app::Form1& f = window();
    EXPECT_TRUE(f.Picture1.display_list().empty());
    EXPECT_NE(f.Text1.Text(), "无拐点");
    EXPECT_EQ(f.Text15.Text(), f.Text71.Text());
    EXPECT_FALSE(f.Text15.Text().empty());
    EXPECT_EQ(f.curve_view.table_view, 1);
}

TEST_F(EvaluationFormTest, QuestionMarkNameplateCompleted) {
    struct Case {
        double knee, rct;
        const char *cls, *isn;
    };
    for (const Case k :
         {Case{140, 1.0, "M", "1"}, Case{400, 1.0, "P", "1"}, Case{40, 0.5, "M", "5"}}) {
        form.reset();
        inject(ModelCt{k.knee, 20, 30, 0.05, 50}.curve(), k.rct);
        choose(window().Combo10, "?");
        choose(window().Combo7, "?");
        evaluate_after_run();
        app::Form1& f = window();
        EXPECT_EQ(f.Combo10.Text(), k.cls) << k.knee;
        EXPECT_EQ(f.ct_params[app::ct::ct_class], k.cls) << k.knee;
        EXPECT_EQ(f.Combo7.Text(), k.isn) << k.knee;
        EXPECT_EQ(f.ct_params[app::ct::rated_isn], k.isn) << k.knee;
        // The class handler read the flag, kept the open entries, and cleared it.
        EXPECT_EQ(f.class_guessed, 0);
        EXPECT_EQ(f.isn_guessed, 1);
    }
}

// A "?" burden with an accuracy limit box that holds no positive number: no estimate, the
// burden stays "?" until the last resort gives it 2.5 VA at a power factor of 1.0.
TEST_F(EvaluationFormTest, EmptyAccuracyLimitLeavesTheBurdenToTheLastResort) {
    for (const char* box : {"", "0", "x"}) {
        form.reset();
        inject(p_curve(), 2.0);
        choose_class("P");
        app::Form1& f = window();
        choose(f.Combo1, "?");
        f.Combo5.set_Text(box);
        evaluate_after_run();
        EXPECT_EQ(f.Combo1.Text(), "2.5") << '"' << box << '"';
        EXPECT_EQ(f.ct_params[app::ct::rated_va], "2.5") << '"' << box << '"';
        EXPECT_EQ(f.Combo4.Text(), "1.0") << '"' << box << '"';
    }
}

// "按Ktd": the rated Ktd serves Eal and Kssc, Text7 keeps its text, and mark 9 judges it. Eal
// and the peak error belong to the other transient classes: a TPZ gets the Kssc alone, and its
// Eal and peak-error boxes stay empty.
TEST_F(EvaluationFormTest, RatedKtdServesEalKsscAndItsMark) {
    const struct {
        const char* cls;
        const char* eal;
        bool peak_error;
    } cases[] = {{"TPY", "300.000", true}, {"TPZ", "", false}};
    for (const auto& k : cases) {
        inject(ModelCt{900, 80, 30, 0.05, 50}.curve(), 5.0);
        app::Form1& f = window();
        set_standard("61869-2");
        choose_class(k.cls);
        choose(f.Combo2, "按Ktd");
        f.Text68.set_Text("10");
        f.Combo12.set_Text("2");
        f.ct_params[app::ct::rated_kssc] = "2";
        rate_10va_1a_at_75();
        evaluate_after_run();
        // Eal = In (S / In^2 + Rct75) Ktd Kssc = 1 * (10 + 5) * 10 * 2.
        EXPECT_EQ(f.Text65.Text(), k.eal) << k.cls;
        EXPECT_EQ(f.Text22.Text() != " ", k.peak_error) << k.cls << " " << f.Text22.Text();
        EXPECT_EQ(f.Text7.Text(), " ") << k.cls;
        EXPECT_FALSE(f.Text56.Text().empty()) << k.cls;
        EXPECT_NE(f.Text56.Text(), " ") << k.cls;
        EXPECT_FALSE(mark(9).empty()) << k.cls;
        EXPECT_NE(mark(9), "n/a") << k.cls;
    }
}

// The transient factor's angular frequency is that of the run that measured the curve, not
// the rated frequency box as it stands at the evaluation: for a TPZ under 60044-6,
// Ktd - 1 = omega Tp (Tp / Ts)^(Tp / (Ts - Tp)) grows with the run's frequency alone, the
// same core measured at 50 and at 60 Hz having the same Ts.
TEST_F(EvaluationFormTest, TransientFactorTakesTheFrequencyOfTheRun) {
    const auto ktd_after_run_at = [this](float run_hz) {
        form.reset();
        inject(ModelCt{900, 80, 30, 0.05, run_hz}.curve(), 5.0, run_hz);
        app::Form1& f = window();
        set_standard("60044-6");
        choose_class("TPZ");
        choose(f.Combo8, "50Hz");
        f.Combo11.set_Text("40");
        rate_10va_1a_at_75();
        evaluate_after_run();
        EXPECT_NE(f.Text7.Text(), " ") << run_hz;
        return vb::Val(f.Text7.Text());
    };
    const double at_50 = ktd_after_run_at(50);
    const double at_60 = ktd_after_run_at(60);
    ASSERT_GT(at_50, 2);
    EXPECT_NEAR((at_60 - 1) / (at_50 - 1), 1.2, 1e-3) << at_50 << " " << at_60;
}

// Every value read off the curve keeps the frequency the curve was measured at: a TPY under
// 60044-6 run at 50 Hz, evaluated again after the rated frequency box was changed to 60 Hz,
// shows the same Lu, Ts, Kr, Ls, Ktd, Eal, Kssc and point inductances.
TEST_F(EvaluationFormTest, ValuesReadOffTheCurveKeepTheFrequencyOfTheRun) {
    inject(ModelCt{900, 80, 30, 0.05, 50}.curve(), 5.0, 50);
    app::Form1& f = window();
    f.yjbm = 3;
    set_standard("60044-6");
    choose_class("TPY");
    choose(f.Combo8, "50Hz");
    f.Combo11.set_Text("40");
    f.Combo12.set_Text("2");
    f.ct_params[app::ct::rated_kssc] = "2";
    rate_10va_1a_at_75();
    const std::vector<forms::TextBox*> boxes = {&f.Text6, &f.Text18, &f.Text4, &f.Text5,
                                                &f.Text7, &f.Text65, &f.Text56};
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (forms::TextBox* box : boxes) texts.push_back(box->Name() + " " + box->Text());
        for (double l : f.ct_results.exc_inductance) texts.push_back(std::to_string(l));
        return texts;
    };
    evaluate_after_run();
    const std::vector<std::string> at_run = shown();
    for (forms::TextBox* box : boxes) {
        EXPECT_FALSE(box->Text().empty()) << box->Name();
        EXPECT_NE(box->Text(), " ") << box->Name();
    }
    choose(f.Combo8, "60Hz");
    evaluate_after_run();
    EXPECT_EQ(shown(), at_run);
}

TEST_F(EvaluationFormTest, ClearingAllTestData) {
    inject(p_curve());
    choose_class("P");
    evaluate_after_run();
    app::Form1& f = window();
    f.ct_results.ratio_verdict = 1;
    f.TextBox73[11].set_Text("通过");
    f.MSFlexGrid3.set_TextMatrix(47, 1, "kept");
    f.MSFlexGrid3.set_TextMatrix(46, 1, "gone");
    f.Command6_Click();
    EXPECT_EQ(f.Text24.Text(), " ");
    EXPECT_EQ(f.Text65.Text(), "");
    EXPECT_EQ(f.Text1.Text(), " ");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(47, 1), "kept");
    EXPECT_EQ(f.MSFlexGrid3.TextMatrix(46, 1), "");
    EXPECT_EQ(mark(11), "");
    EXPECT_EQ(f.TextBox73[11].BackColor(), vb::vbWindowBackground);
    EXPECT_EQ(f.uin, 0);
    EXPECT_EQ(f.ct_results.excitation_verdict, 0);
    EXPECT_EQ(f.ct_results.ratio_verdict, 0);
    EXPECT_EQ(f.ct_curve_ready, 0);
    EXPECT_FALSE(f.Command1.Enabled());
    EXPECT_FALSE(f.Text8.Visible());
    EXPECT_EQ(f.exc_urms[0], 0);
    f.CLSW();
    EXPECT_EQ(f.Text24.Text(), "");
}

}  // namespace
