/*
 * Feeds eval::excitation_marks with the result and nameplate texts of one CT and checks the mark
 * it gives each parameter and the overall verdict. Values arrive as texts, so an empty cell, a
 * blank or a leading < or > takes part in the judgement. The tests go through tables of inputs:
 * each group of classes has its own parameters, and a separate sweep covers the time constant at
 * its exact limits. In the expected values 1 is a pass, 2 a fail and 0 a TPZ combination that
 * decides nothing, while an absent verdict is compared as -1.
 */
#include "eval/marks.h"

#include <gtest/gtest.h>

#include <string>

#include "vb/vb.h"

namespace {

using eval::excitation_marks;
using eval::MarkInput;

// A row checks one mark and the verdict. The verdict is a plain int because the loop folds the
// optional with value_or(-1), which works as long as -1 is not a real verdict.
struct MarkCase {
    const char* name;
    MarkInput in;
    const char* expected;  // the mark of the case's element
    int verdict;           // -1: no verdict
};

// FS has to stay at or below the limit, so a bound counts by its worst case. "<4.500" is certain
// to be under 5 but may still exceed 4, hence √ and ×. ">3.000" has no upper end and fails even
// against 30.
TEST(Marks, EachParameterAgainstItsLimit) {
    // Hands its argument back unchanged. The parameter type is what turns the designated
    // initialisers into a MarkInput without naming it in every row.
    const auto m = [](MarkInput in) { return in; };
    // The last two rows pin that a single blank counts as not measured, just like an empty text.
    // Both give n/a, and n/a fails the verdict.
    const MarkCase cases[] = {
        {"FS <4.500, rated 5", m({.ct_class = "M", .fs = "<4.500", .limit = "5"}), "√", 1},
        {"FS <4.500, rated 4", m({.ct_class = "M", .fs = "<4.500", .limit = "4"}), "×", 2},
        {"FS >3.000, rated 30", m({.ct_class = "M", .fs = ">3.000", .limit = "30"}), "×", 2},
        {"FS 4.2, rated 5", m({.ct_class = "M", .fs = "4.200", .limit = "5"}), "√", 1},
        {"FS 5.2, rated 5", m({.ct_class = "M", .fs = "5.200", .limit = "5"}), "×", 2},
        {"FS empty", m({.ct_class = "M", .fs = "", .limit = "5"}), "n/a", 2},
        {"FS cleared", m({.ct_class = "M", .fs = " ", .limit = "5"}), "n/a", 2},
    };
    for (const MarkCase& k : cases) {
        const eval::ExcitationMarks marks = excitation_marks(k.in);
        EXPECT_EQ(marks.fs, k.expected) << k.name;
        EXPECT_EQ(marks.verdict.value_or(-1), k.verdict) << k.name;
    }
}

// Here the accuracy limit factor must reach its rating, the opposite direction from FS, so the
// bounds swap roles: ">12.000" passes a rating of 10 and fails 15, while "<1.000" fails even a
// rating of 1. The composite error limit follows from the accuracy class and is inclusive: for 5P,
// 5.00000 passes and 5.00100 fails.
TEST(Marks, ProtectionClassMarks) {
    struct Case {
        const char* name;
        MarkInput in;
        // An empty expected mark means the parameter is not judged for this input, which differs
        // from n/a: there it is judged but has no reading. The PR row with a Ts of 1.2 and no
        // rated Ts expects the empty one.
        const char *composite, *alf, *kr, *ts;
        int verdict;
    };
    // The Kr limit is inclusive too: 10.00 passes and 10.01 fails. The PX row carries a composite
    // error of 30 to show that the value is left unjudged, not accepted.
    const Case cases[] = {
        {"5P at 5.000",
         {.ct_class = "P",
          .composite_error = "5.00000",
          .alf = "22.000",
          .accuracy = "5P",
          .limit = "20"},
         "√",
         "√",
         "",
         "",
         1},
        {"5P at 5.001",
         {.ct_class = "P",
          .composite_error = "5.00100",
          .alf = "22.000",
          .accuracy = "5P",
          .limit = "20"},
         "×",
         "√",
         "",
         "",
         2},
        {"ALF equal to the rating",
         {.ct_class = "P",
          .composite_error = "1.2",
          .alf = "20.000",
          .accuracy = "10P",
          .limit = "20"},
         "√",
         "√",
         "",
         "",
         1},
        {"ALF above the curve",
         {.ct_class = "P",
          .composite_error = "1.2",
          .alf = ">12.000",
          .accuracy = "10P",
          .limit = "10"},
         "√",
         "√",
         "",
         "",
         1},
        {"ALF above the curve, rating higher",
         {.ct_class = "P",
          .composite_error = "1.2",
          .alf = ">12.000",
          .accuracy = "10P",
          .limit = "15"},
         "√",
         "×",
         "",
         "",
         2},
        {"ALF below the curve",
         {.ct_class = "P",
          .composite_error = "1.2",
          .alf = "<1.000",
          .accuracy = "10P",
          .limit = "1"},
         "√",
         "×",
         "",
         "",
         2},
        {"nothing measured",
         {.ct_class = "P", .composite_error = "", .alf = "", .accuracy = "5P", .limit = "20"},
         "n/a",
         "n/a",
         "",
         "",
         2},
        {"PR without rated Ts",
         {.ct_class = "PR",
          .composite_error = "3",
          .alf = "25",
          .kr = "4.00",
          .ts = "1.2",
          .accuracy = "5P",
          .limit = "20",
          .rated_ts = ""},
         "√",
         "√",
         "√",
         "",
         1},
        {"PR with Kr 10.01",
         {.ct_class = "PR",
          .composite_error = "3",
          .alf = "25",
          .kr = "10.01",
          .accuracy = "5P",
          .limit = "20"},
         "√",
         "√",
         "×",
         "",
         2},
        {"PXR with Kr 10", {.ct_class = "PXR", .kr = "10.00"}, "", "", "√", "", 1},
        {"PXR without Kr", {.ct_class = "PXR", .kr = ""}, "", "", "n/a", "", 2},
        {"PX: nothing judged", {.ct_class = "PX", .composite_error = "30"}, "", "", "", "", -1},
        {"TPS: nothing judged", {.ct_class = "TPS"}, "", "", "", "", -1},
    };
    for (const Case& k : cases) {
        const eval::ExcitationMarks marks = excitation_marks(k.in);
        EXPECT_EQ(marks.composite_error, k.composite) << k.name;
        EXPECT_EQ(marks.alf, k.alf) << k.name;
        EXPECT_EQ(marks.kr, k.kr) << k.name;
        EXPECT_EQ(marks.ts, k.ts) << k.name;
        // The verdict follows from the marks: a single × or n/a makes it 2, empty marks do not
        // hold back a pass, and with all marks empty there is no verdict at all.
        EXPECT_EQ(marks.verdict.value_or(-1), k.verdict) << k.name;
    }
}

// Builds a TPY input whose Kr and peak error pass, so Ts alone can turn the verdict. Mind the
// units: ts is a text in seconds, rated_ts a text in milliseconds.
MarkInput tpy(const char* ts, const char* rated_ts) {
    return {.ct_class = "TPY",
            .standard = "60044-6",
            .kr = "5",
            .ts = ts,
            .peak_error = "4.000",
            .rated_ts = rated_ts};
}

TEST(Marks, TimeConstantWithinTheClassLimits) {
    struct Case {
        const char* ts;
        const char* mark;
    };
    // Rated 1000 ms: q is Ts itself.
    for (const Case k : {Case{"0.7000", "√"}, Case{"1.3000", "√"}, Case{"0.6900", "×"},
                         Case{"1.3100", "×"}, Case{"", "n/a"}}) {
        EXPECT_EQ(excitation_marks(tpy(k.ts, "1000")).ts, k.mark) << k.ts;
    }
    // 0.5 would fail against a rating of 1000 ms. Without a rating there is nothing to compare, so
    // the mark stays empty and the other parameters still carry the verdict to 1.
    EXPECT_EQ(excitation_marks(tpy("0.5", "")).ts, "");
    EXPECT_EQ(excitation_marks(tpy("0.5", "")).verdict, 1);

    // TPZ: 0.9 ... 1.1, judged under "60044-6" only.
    MarkInput tpz{.ct_class = "TPZ", .standard = "60044-6", .ts = "0.0900", .rated_ts = "100"};
    EXPECT_EQ(excitation_marks(tpz).ts, "√");
    tpz.ts = "0.1100";
    EXPECT_EQ(excitation_marks(tpz).ts, "√");
    // 0.1101 s against 100 ms is 1.101, the smallest step past the upper limit that four decimals
    // can show.
    tpz.ts = "0.1101";
    EXPECT_EQ(excitation_marks(tpz).ts, "×");
    // The failing 0.1101 stays in place, so the empty mark can come from nothing but the changed
    // standard.
    tpz.standard = "61869-2";
    EXPECT_EQ(excitation_marks(tpz).ts, "");
}

// A Ts exactly on a limit passes for every rated Ts: 0.09 s against 100 ms is the ratio 0.9
// although 0.09 / 0.1 is 0.8999999999999999 in binary; one step of the shown Ts further fails.
TEST(Marks, TimeConstantOnALimitPassesForEveryRating) {
    struct Limit {
        const char* cls;
        const char* standard;
        int tenths;  // the limit in tenths
        int step;    // direction of the failing neighbour
    };
    // The step points out of the accepted range: down from a lower limit, up from an upper one.
    // Were a sign reversed, the neighbour would lie inside the range and pass.
    const Limit limits[] = {{"TPY", "60044-6", 7, -1},
                            {"TPY", "60044-6", 13, 1},
                            {"TPZ", "60044-6", 9, -1},
                            {"TPZ", "60044-6", 11, 1}};
    // Misses are counted and checked once at the end, since 4 limits x 5000 ratings x 2 texts
    // could otherwise print up to 40000 messages.
    int failures = 0;
    for (const Limit& l : limits) {
        for (int rated = 1; rated <= 5000; ++rated) {
            const std::string rated_text = std::to_string(rated);
            // Ts in s with four decimals: limit * rated / 1000 = tenths * rated / 10000.
            const auto ts_text = [](long units) {
                return vb::Format(units / 10000.0, "#####0.0000");
            };
            // Whole units of 0.1 ms keep the expected side of the limit exact. For tenths 7 and
            // rated 100, on is 700 and gives "0.0700" s, ratio 0.7; the neighbour 699 gives
            // "0.0699", ratio 0.699, and must fail.
            const long on = static_cast<long>(l.tenths) * rated;
            MarkInput in{.ct_class = l.cls,
                         .standard = l.standard,
                         .kr = "5",
                         .peak_error = "1",
                         .rated_ts = rated_text};
            const std::string on_text = ts_text(on), off_text = ts_text(on + l.step);
            in.ts = on_text;
            failures += excitation_marks(in).ts != "√";
            in.ts = off_text;
            failures += excitation_marks(in).ts != "×";
        }
    }
    EXPECT_EQ(failures, 0);
}

// The peak error passes up to a limit between 9 and 10.5 in these rows, and an open bound such as
// ">4.000" fails. The second mark compares Ktd x Kssc as measured with the product of the two
// ratings.
TEST(Marks, PeakErrorAndKtdTimesKssc) {
    struct Case {
        const char* name;
        MarkInput in;
        const char *peak, *product;
        int verdict;
    };
    // With ratings 10 and 20 the product to reach is 200. 12 x 20 = 240 passes; ">30.000" with a
    // Ktd of 5 is only sure to exceed 150 and fails. "<1.000" fails as well, but a blank Ktd comes
    // first and gives n/a. Under 按Ktd the rated Ktd takes the place of the measured one: 10 x 20.5
    // = 205 passes, 10 x 19 = 190 fails.
    const Case cases[] = {
        {"TPX within",
         {.ct_class = "TPX",
          .standard = "60044-6",
          .peak_error = "9.000",
          .ktd = "12.000",
          .kssc = "20.000",
          .rated_ktd = "10",
          .rated_kssc = "20"},
         "√",
         "√",
         1},
        {"TPX peak above the curve",
         {.ct_class = "TPX",
          .standard = "60044-6",
          .peak_error = ">4.000",
          .ktd = "12",
          .kssc = "20",
          .rated_ktd = "10",
          .rated_kssc = "20"},
         "×",
         "√",
         2},
        {"TPX peak 10.5",
         {.ct_class = "TPX", .standard = "60044-6", .peak_error = "10.500"},
         "×",
         "",
         2},
        {"TPX no peak error",
         {.ct_class = "TPX", .standard = "60044-6", .peak_error = ""},
         "n/a",
         "",
         2},
        {"Kssc above the curve short",
         {.ct_class = "TPX",
          .standard = "60044-6",
          .peak_error = "1",
          .ktd = "5",
          .kssc = ">30.000",
          .rated_ktd = "10",
          .rated_kssc = "20"},
         "√",
         "×",
         2},
        {"Kssc below the curve",
         {.ct_class = "TPX",
          .standard = "60044-6",
          .peak_error = "1",
          .ktd = "12",
          .kssc = "<1.000",
          .rated_ktd = "10",
          .rated_kssc = "20"},
         "√",
         "×",
         2},
        {"Kssc below, no Ktd",
         {.ct_class = "TPX",
          .standard = "60044-6",
          .peak_error = "1",
          .ktd = " ",
          .kssc = "<1.000",
          .rated_ktd = "10",
          .rated_kssc = "20"},
         "√",
         "n/a",
         2},
        {"no rated Kssc",
         {.ct_class = "TPX",
          .standard = "60044-6",
          .peak_error = "1",
          .ktd = "12",
          .kssc = "5",
          .rated_ktd = "10",
          .rated_kssc = ""},
         "√",
         "",
         1},
        {"61869-2 by cycle: no product mark",
         {.ct_class = "TPX",
          .standard = "61869-2",
          .method = "按循环",
          .peak_error = "1",
          .ktd = "1",
          .kssc = "1",
          .rated_ktd = "10",
          .rated_kssc = "20"},
         "√",
         "",
         1},
        // The rated Ktd is the one in use: Text7 stays empty and is not what is judged.
        {"按Ktd, Kssc enough",
         {.ct_class = "TPY",
          .standard = "61869-2",
          .method = "按Ktd",
          .kr = "3",
          .peak_error = "2",
          .ktd = " ",
          .kssc = "20.500",
          .rated_ktd = "10",
          .rated_kssc = "20"},
         "√",
         "√",
         1},
        {"按Ktd, Kssc short",
         {.ct_class = "TPY",
          .standard = "61869-2",
          .method = "按Ktd",
          .kr = "3",
          .peak_error = "2",
          .ktd = " ",
          .kssc = "19.000",
          .rated_ktd = "10",
          .rated_kssc = "20"},
         "√",
         "×",
         2},
    };
    for (const Case& k : cases) {
        const eval::ExcitationMarks marks = excitation_marks(k.in);
        EXPECT_EQ(marks.peak_error, k.peak) << k.name;
        EXPECT_EQ(marks.ktd_kssc, k.product) << k.name;
        EXPECT_EQ(marks.verdict.value_or(-1), k.verdict) << k.name;
    }
}

// TPZ: the listed combinations of the Ts mark and the product mark decide; every other one
// gives no verdict from the excitation side (0), so a re-run never keeps an earlier pass.
TEST(Marks, TpzVerdictByCombination) {
    struct Case {
        const char *ts, *ktd, *kssc;  // Ts against rated 100 ms; Ktd x Kssc against 2 x 10
        const char *ts_mark, *product_mark;
        int verdict;
    };
    // The rated product is 20, so a Kssc of 25 gives 50 and passes, and 5 gives 10 and fails. Of
    // the rows here, two √ give 1, two × give 2 and the mixed ones give 0. One × is thus not
    // enough to fail a TPZ, unlike the other classes above.
    const Case cases[] = {
        {"0.1000", "2", "25", "√", "√", 1}, {"0.1000", "2", "5", "√", "×", 0},
        {"0.1000", "", "5", "√", "n/a", 0}, {"", "2", "25", "n/a", "√", 0},
        {"0.2000", "2", "25", "×", "√", 0}, {"0.2000", "2", "5", "×", "×", 2},
        {"", "2", "5", "n/a", "×", 0},      {"", "", "5", "n/a", "n/a", 0},
    };
    for (const Case& k : cases) {
        MarkInput in{.ct_class = "TPZ",
                     .standard = "60044-6",
                     .ts = k.ts,
                     .ktd = k.ktd,
                     .kssc = k.kssc,
                     .rated_ts = "100",
                     .rated_ktd = "2",
                     .rated_kssc = "10"};
        const eval::ExcitationMarks marks = excitation_marks(in);
        const std::string name = std::string(k.ts) + "/" + k.ktd + "/" + k.kssc;
        EXPECT_EQ(marks.ts, k.ts_mark) << name;
        EXPECT_EQ(marks.ktd_kssc, k.product_mark) << name;
        // The 0 expected here is a verdict that is present; if none were returned, value_or would
        // yield -1 and the row would fail.
        EXPECT_EQ(marks.verdict.value_or(-1), k.verdict) << name;
    }
    // Rated Ts empty and the product passing: mark 3 open, pass.
    MarkInput open{.ct_class = "TPZ",
                   .standard = "60044-6",
                   .ktd = "2",
                   .kssc = "25",
                   .rated_ktd = "2",
                   .rated_kssc = "10"};
    // Ts is not measured here either. With a rated Ts of 100 the same gap gives 0 in the table
    // above, so it is the missing rating that lets the product decide alone.
    EXPECT_EQ(excitation_marks(open).verdict, 1);
}

// Agrees with the verdicts above: PX and TPS got none there. An empty or unknown class text must
// answer false as well, not raise an error.
TEST(Marks, OnlyTheClassesWithARuleJudgeTheCurve) {
    for (const char* cls : {"M", "P", "PR", "PXR", "TPX", "TPY", "TPZ"}) {
        EXPECT_TRUE(eval::has_excitation_rule(cls)) << cls;
    }
    for (const char* cls : {"PX", "TPS", "", "?"})
        EXPECT_FALSE(eval::has_excitation_rule(cls)) << cls;
}

}  // namespace
