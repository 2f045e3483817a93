// The CT's overall result over the orders of tests and their cuts, real runs on the simulated
// set with the result box, every end message, the saved report file and the workbook read
// back: "通过" only when every item asked for (in the run, or kept from an earlier one) was
// measured to its verdict and passes under the nameplate in force. An item asked for and cut
// before its verdict (F3, the waveform board's overload alarm), or kept and not judgeable under
// the nameplate now shown, leaves the CT failed when another item failed and otherwise without
// a verdict: an empty box, no "评估通过" in any end message, an empty "CT Assess" and an empty
// assessment line in the workbook. A CT measured right under the right nameplate still passes
// everywhere. Then the classes whose ratings the record keeps for class P alone, the classes
// without an excitation rule, and the coarse ratio under a new rated primary current.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/link_codes.h"
#include "tests/reports/verdict_fixture.h"
#include "tests/support/case_name.h"
#include "tests/support/program/list_choice.h"
#include "tests/support/program/set_tests.h"
#include "vb/vb.h"

namespace reports_test {
namespace {

using test_support::choose_in_list;
using test_support::SetTest;

enum class Told { Passed, Failed, NoVerdict };

const char* told_name(Told t) {
    return t == Told::Passed ? "passed" : t == Told::Failed ? "failed" : "no verdict";
}

// Everything the row tells, checked against `told`: the box after the save, the report file's
// and the workbook's assessment, and every end message of the row.
void expect_told(const SavedVerdict& v, const std::vector<std::string>& messages, Told told) {
    SCOPED_TRACE(std::string("expected: ") + told_name(told));
    switch (told) {
        case Told::Passed:
            EXPECT_EQ(v.overall, "通过") << v;
            EXPECT_EQ(v.zem_assess, "OK") << v;
            EXPECT_EQ(v.book_verdict, "通过") << v;
            break;
        case Told::Failed:
            // A failure names what failed.
            EXPECT_EQ(v.overall, "失败") << v;
            EXPECT_EQ(v.zem_assess.rfind("Failed  (", 0), 0U) << v;
            EXPECT_NE(v.zem_assess, "Failed  ()") << v;
            EXPECT_EQ(v.book_verdict.rfind("失败  (", 0), 0U) << v;
            EXPECT_NE(v.book_verdict, "失败  ()") << v;
            break;
        case Told::NoVerdict:
            EXPECT_EQ(v.overall, "") << v;
            EXPECT_EQ(v.zem_assess, "") << v;
            EXPECT_EQ(v.book_verdict, "") << v;
            break;
    }
    for (const std::string& m : messages) {
        if (told != Told::Passed) {
            EXPECT_EQ(m.find("评估通过"), std::string::npos) << m;
        }
        if (told != Told::Failed) {
            EXPECT_EQ(m.find("评估失败"), std::string::npos) << m;
        }
    }
}

// What cuts the row's test short.
enum class Cut { None, F3, Overload };
constexpr int kCutStepMs = 1000;
// The operator's time passes in these steps, the boards answering at their own pace.
constexpr int kOperatorStepMs = 250;

// A nameplate field changed after the failed ratio, and what the ratio tells under it.
struct NameplateChange {
    const char* name;
    std::function<void(app::Form1&)> before;  // the nameplate of the ratio test; may be empty
    std::function<void(app::Form1&)> change;
    std::function<void(app::Form1&)> set_back;  // empty: not set back
    Told ratio;
    bool ratio_results_shown;  // the ratio's results are judged, not emptied
};

// One row: a CT, a test run whole first (or none), the row's test cut at a second (or run
// whole), a nameplate change after it with or without an evaluation, and what must be told.
struct Row {
    std::string name;
    double turns;         // the CT the row's test finds
    const char* earlier;  // a ratio test run whole first on the -70 % CT; nullptr: none
    const char* test;     // nullptr: none
    Cut cut = Cut::None;
    int cut_at_ms = 0;
    const NameplateChange* change = nullptr;
    bool evaluate_after_change = false;
    // True: told passed everywhere. Otherwise what the -70 % CT tells: failed once its ratio
    // was judged in the row (or the excitation failed), no verdict while a ratio asked for has
    // none; after a nameplate change, the change's ratio verdict.
    bool right_ct = false;
};

void PrintTo(const Row& r, std::ostream* out) {
    *out << r.name;
}

const std::vector<NameplateChange>& nameplate_changes() {
    using F = app::Form1;
    static const std::vector<NameplateChange> changes = {
        {"RatedSecondary1A",
         {},
         [](F& f) { choose_in_list(f.Combo7, "1"); },
         [](F& f) { choose_in_list(f.Combo7, "5"); },
         Told::NoVerdict,
         false},
        {"RatedPrimaryUnknown",
         {},
         [](F& f) { f.Combo6.set_Text("?"); },
         [](F& f) { f.Combo6.set_Text("300"); },
         Told::NoVerdict,
         false},
        {"Burden",
         {},
         [](F& f) { f.Combo1.set_Text("15"); },
         [](F& f) { f.Combo1.set_Text("5"); },
         Told::NoVerdict,
         false},
        {"PowerFactor",
         {},
         [](F& f) { f.Combo4.set_Text("1.0"); },
         [](F& f) { f.Combo4.set_Text("0.8"); },
         Told::NoVerdict,
         false},
        {"Extension",
         {},
         [](F& f) { choose_in_list(f.Combo2, "150"); },
         [](F& f) { choose_in_list(f.Combo2, "120"); },
         Told::NoVerdict,
         false},
        {"Frequency",
         {},
         [](F& f) { choose_in_list(f.Combo8, "60Hz"); },
         [](F& f) { choose_in_list(f.Combo8, "50Hz"); },
         Told::NoVerdict,
         false},
        // The winding temperature moves only the resistance at 75 degC: judged again there.
        {"Temperature",
         {},
         [](F& f) { f.Text30.set_Text("40"); },
         [](F& f) { f.Text30.set_Text("25"); },
         Told::Failed,
         true},
        // Tested at 10 VA; the class chosen again (by way of PR) writes its defaults: 5 VA.
        {"ClassChangeRewritingTheBurden", [](F& f) { f.Combo1.set_Text("10"); },
         [](F& f) {
             choose_in_list(f.Combo10, "PR");
             choose_in_list(f.Combo10, "P");
             ASSERT_NE(f.Combo1.Text(), "10");
         },
         [](F& f) {
             f.Combo1.set_Text("10");
             f.Combo4.set_Text("0.8");
         },
         Told::NoVerdict, false},
        {"Accuracy",
         {},
         [](F& f) { choose_in_list(f.Combo3, "10P"); },
         [](F& f) { choose_in_list(f.Combo3, "5P"); },
         Told::Failed,
         true},
        // The nameplate corrected to the CT's own 1000/5 A.
        {"RatedPrimaryCorrected",
         {},
         [](F& f) { f.Combo6.set_Text("1000"); },
         [](F& f) { f.Combo6.set_Text("300"); },
         Told::Passed,
         true},
    };
    return changes;
}

// The tests the cut sweeps: each is cut every second from its start until it has ended
// by itself (on the simulated set the excitation is judged about 3 s after the click, the ratio
// about 4 s later; the automatic test with the normal polarity ends a second after that).
struct Sweep {
    const char* name;
    const char* earlier;
    const char* test;
    int until_ms;
};
constexpr Sweep kSweeps[] = {
    {"Automatic", nullptr, "ct_automatic", 9000},
    {"AutomaticFastPolarity", nullptr, "ct_automatic_fast_polarity", 9000},
    {"SecondRatioAfterAFailedOne", "ct_ratio", "ct_ratio", 8000},
};

std::vector<Row> all_rows() {
    std::vector<Row> rows;
    for (const Sweep& s : kSweeps) {
        for (const Cut cut : {Cut::F3, Cut::Overload}) {
            for (int at = kCutStepMs; at <= s.until_ms; at += kCutStepMs) {
                rows.push_back({std::string(s.name) + (cut == Cut::F3 ? "F3At" : "OverloadAt") +
                                    std::to_string(at) + "ms",
                                kMinus70Percent, s.earlier, s.test, cut, at});
            }
        }
    }
    for (const NameplateChange& c : nameplate_changes()) {
        for (const bool evaluate : {false, true}) {
            Row row{std::string(c.name) + (evaluate ? "Evaluated" : "SavedAtOnce"), kMinus70Percent,
                    "ct_ratio", nullptr};
            row.change = &c;
            row.evaluate_after_change = evaluate;
            rows.push_back(row);
        }
    }
    for (const char* test : {"ct_ratio", "ct_excitation", "ct_automatic",
                             "ct_automatic_fast_polarity", "ct_fast_ratio_then_sequence"}) {
        Row row{"RightCt_" + std::string(test), kRightTurns, nullptr, test};
        row.right_ct = true;
        rows.push_back(row);
    }
    // A right CT after a failed one: the new ratio test judges anew.
    Row again{"RightRatioAfterAFailedOne", kRightTurns, "ct_ratio", "ct_ratio"};
    again.right_ct = true;
    rows.push_back(again);
    return rows;
}

class OverallVerdictTest : public VerdictInForceTest, public ::testing::WithParamInterface<Row> {
  protected:
    // The operator starts `test` and lets it end, or cuts it `cut_at_ms` after the start;
    // virtual time then passes beyond every watchdog. The end messages shown meanwhile.
    std::vector<std::string> run_cut(app::Form1& f, const SetTest& test, Cut cut, int cut_at_ms) {
        const std::size_t from = rt.message_boxes().size();
        test_support::select(f, test);
        EXPECT_TRUE(test_support::control(f, test.start).user_click()) << test.name;
        if (cut != Cut::None) {
            for (int at = 0; at < cut_at_ms; at += kOperatorStepMs) rt.advance(kOperatorStepMs);
            if (test_support::runs_a_test(f)) {
                if (cut == Cut::F3) {
                    test_support::press_f3(f);
                } else {
                    feed_words(3, {zlink::WAVE_ALARM_OVERLOAD});
                }
            }
        }
        for (int waited = 0; test_support::runs_a_test(f) && waited < 180; ++waited) {
            rt.advance(1000);
        }
        EXPECT_FALSE(test_support::runs_a_test(f)) << test.name;
        rt.advance(30000);
        std::vector<std::string> messages;
        for (std::size_t i = from; i < rt.message_boxes().size(); ++i) {
            messages.push_back(rt.message_boxes()[i].text);
        }
        return messages;
    }
};

TEST_P(OverallVerdictTest, TellsNoMoreThanWasMeasured) {
    const Row& row = GetParam();
    sim::TestSetConfig config = ct_of_turns(row.turns);
    app::Form1& f = start_on(config);
    if (row.change != nullptr && row.change->before) {
        f.SSTab1.set_Tab(0);
        row.change->before(f);
    }
    if (row.earlier != nullptr) {
        set->dut().ct.turns_ratio = kMinus70Percent;
        run(f, test_support::set_test(row.earlier));
        if (HasFailure()) return;
        ASSERT_EQ(f.ct_results.ratio_verdict, 2) << "the earlier ratio test did not fail";
        ASSERT_EQ(f.TextBox73[11].Text(), "失败");
        set->dut().ct.turns_ratio = row.turns;
    }
    std::vector<std::string> messages;
    if (row.test != nullptr) {
        messages = run_cut(f, test_support::set_test(row.test), row.cut, row.cut_at_ms);
        if (HasFailure()) return;
    }

    if (row.right_ct) {
        expect_told(save(f), messages, Told::Passed);
        return;
    }
    if (row.change == nullptr) {
        // The ratio judged in this run shows its mark (the start emptied the earlier one).
        const bool ratio_judged = f.TextBox73[6].Text() == "×";
        if (ratio_judged) {
            EXPECT_EQ(vb::Val(f.Text33.Text()), -70) << f.Text33.Text();
        }
        const bool failed = ratio_judged || f.ct_results.excitation_verdict == 2;
        // The box tells it at once, before any save.
        EXPECT_EQ(f.TextBox73[11].Text(), failed ? "失败" : "");
        expect_told(save(f), messages, failed ? Told::Failed : Told::NoVerdict);
        return;
    }

    const NameplateChange& c = *row.change;
    f.SSTab1.set_Tab(0);
    c.change(f);
    if (row.evaluate_after_change) evaluate(f);
    const SavedVerdict v = save(f);
    const bool excitation_failed = f.ct_results.excitation_verdict == 2;
    const Told told = c.ratio == Told::Failed || excitation_failed ? Told::Failed : c.ratio;
    expect_told(v, {}, told);
    EXPECT_EQ(v.ratio_text.empty(), !c.ratio_results_shown) << v;
    EXPECT_EQ(v.zem_ratio.empty(), !c.ratio_results_shown) << v;
    if (c.ratio_results_shown && c.ratio == Told::Failed) {
        EXPECT_EQ(v.ratio_mark, "×") << v;
    }
    if (!c.set_back) return;

    // Set back, the kept measurement is judged again as it was measured.
    f.SSTab1.set_Tab(0);
    c.set_back(f);
    if (row.evaluate_after_change) evaluate(f);
    const SavedVerdict back = save(f);
    expect_told(back, {}, Told::Failed);
    EXPECT_NEAR(vb::Val(back.zem_ratio), -70, 0.01) << back;
}

INSTANTIATE_TEST_SUITE_P(OrdersAndCuts, OverallVerdictTest, ::testing::ValuesIn(all_rows()),
                         [](const auto& row) { return test_support::case_name(row.param.name); });

// ---- classes ----

class PrClassTest : public VerdictInForceTest, public ::testing::WithParamInterface<bool> {
  protected:
    void choose_limit(app::Form1& f, const std::string& limit) {
        f.SSTab1.set_Tab(0);
        f.Combo5.set_Text(limit);
    }
    void evaluate_if_asked(app::Form1& f) {
        if (GetParam()) evaluate(f);
    }
};

// Class PR keeps its rated ALF and accuracy in no record of its own: the re-judgement reads
// them as the boxes show them, whatever the class.
TEST_P(PrClassTest, ClassPrIsJudgedAgainUnderItsNewRatedAlf) {
    app::Form1& f = start_on(ct_of_turns(kRightTurns));
    choose_class(f, "PR", "10P");
    choose_limit(f, "10");
    run(f, test_support::set_test("ct_excitation"));
    if (HasFailure()) return;
    ASSERT_EQ(f.TextBox73[1].Text(), "√") << "ALF " << f.Text67.Text();
    const double measured_alf = vb::Val(f.Text67.Text().substr(f.Text67.Text()[0] == '>' ? 1 : 0));
    ASSERT_LT(measured_alf, 50) << f.Text67.Text();

    choose_limit(f, "50");
    choose_in_list(f.Combo3, "5P");
    evaluate_if_asked(f);
    const SavedVerdict v = save(f);
    EXPECT_EQ(v.marks[1], "×") << v;
    expect_told(v, {}, Told::Failed);
    EXPECT_NE(v.zem_assess.find("ALF"), std::string::npos) << v;
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutEvaluation, PrClassTest, ::testing::Bool(),
                         [](const auto& evaluated) {
                             return std::string(evaluated.param ? "Evaluated" : "SavedAtOnce");
                         });

// A class with no excitation rule, chosen after a class P whose ALF failed, and evaluated.
struct RuleLessClass {
    const char* name;
    const char* cls;
    const char* test;
    Told told;
};

void PrintTo(const RuleLessClass& c, std::ostream* out) {
    *out << c.name;
}

class RuleLessClassTest : public VerdictInForceTest,
                          public ::testing::WithParamInterface<RuleLessClass> {};

// The class gives the curve no verdict and keeps none of the class before: the CT is judged by
// what the class does judge.
TEST_P(RuleLessClassTest, KeepsNoVerdictOfTheClassBefore) {
    const RuleLessClass& c = GetParam();
    app::Form1& f = start_on(ct_of_turns(kRightTurns));
    choose_class(f, "P", "5P");
    f.Combo5.set_Text("50");  // above what the CT reaches: the ALF fails
    run(f, test_support::set_test(c.test));
    if (HasFailure()) return;
    ASSERT_EQ(f.TextBox73[11].Text(), "失败");
    ASSERT_EQ(f.TextBox73[1].Text(), "×");

    f.SSTab1.set_Tab(0);
    choose_in_list(f.Combo10, c.cls);
    ASSERT_EQ(f.ct_params[app::ct::ct_class], c.cls);
    evaluate(f);
    const SavedVerdict v = save(f);
    for (const int i : {0, 1, 2, 3, 4, 8, 9}) {
        EXPECT_EQ(v.marks[static_cast<std::size_t>(i)], "") << i << ": " << v;
    }
    expect_told(v, {}, c.told);
}

constexpr RuleLessClass kRuleLessClasses[] = {
    // Nothing the class judges was measured.
    {"PxAfterAnExcitationTest", "PX", "ct_excitation", Told::NoVerdict},
    {"TpsAfterAnExcitationTest", "TPS", "ct_excitation", Told::NoVerdict},
    // The turns ratio of a right CT.
    {"PxAfterARatioTest", "PX", "ct_ratio", Told::Passed},
    // The class's defaults bring the rated secondary current to 1 A: the ratio measured at 5 A
    // has no verdict under it.
    {"TpsAfterARatioTest", "TPS", "ct_ratio", Told::NoVerdict},
};

INSTANTIATE_TEST_SUITE_P(PxAndTps, RuleLessClassTest, ::testing::ValuesIn(kRuleLessClasses),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- the coarse ratio ----

TEST_F(VerdictInForceTest, TheCoarseRatioFollowsTheRatedPrimaryCurrent) {
    app::Form1& f = start_on(ct_of_turns(kMinus70Percent));
    run(f, test_support::set_test("ct_fast_ratio"));
    if (HasFailure()) return;
    ASSERT_EQ(f.Text71.Text(), "300 : 1.5000");

    f.SSTab1.set_Tab(0);
    f.Combo6.set_Text("1000");
    EXPECT_EQ(f.Text71.Text().rfind("1000 : ", 0), 0U) << f.Text71.Text();
    EXPECT_NEAR(vb::Val(f.Text71.Text().substr(7)), 5, 0.01) << f.Text71.Text();
    const auto before = files_in(ct_day());
    save(f);
    const auto zem = new_file(ct_day(), before);
    ASSERT_TRUE(zem);
    const auto report = read_sections(unshifted(test_support::read_bytes(*zem)));
    EXPECT_EQ(section(report, "Results").at("Coarse Ratio: "), f.Text71.Text());

    // Written as Ipn/Isn, it follows the rated secondary current.
    f.Check16.set_Value(1);
    EXPECT_NEAR(vb::Val(f.Text71.Text()), 1000, 1) << f.Text71.Text();
    choose_in_list(f.Combo7, "1");
    EXPECT_NEAR(vb::Val(f.Text71.Text()), 200, 0.2) << f.Text71.Text();
    EXPECT_EQ(f.Text71.Text().substr(f.Text71.Text().size() - 4), " : 1") << f.Text71.Text();
}

}  // namespace
}  // namespace reports_test
