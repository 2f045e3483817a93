// The ratio evaluation's pure parts: the rated-primary and class guesses, the display of the
// results, the pass marks and the verdict.

#include "eval/ratio_evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>

#include "app/constant_tables.h"
#include "eval/class_guess.h"
#include "eval/ipn_guess.h"
#include "eval/ratio_display.h"
#include "eval/ratio_marks.h"
#include "vb/error.h"

namespace {

namespace t = app::tables;

// The secondary current is guessed first: 5 A below 1 ohm, otherwise 1 A. Times the turns ratio it
// gives the estimate, 59.8 x 5 = 299, which goes to 300. 110 lies midway between 100 and 120 and
// takes the lower; 112 is nearer to 120. Estimates beyond the list end at its largest value,
// 1000000.
TEST(IpnGuess, TheEstimateGoesToTheNearestStandardValueATieToTheLowerOne) {
    struct Case {
        double rct;
        float turns_ratio;
        float isn, estimate, chosen;
        const char* text;
    };
    const Case cases[] = {
        {0.3, 59.8F, 5, 299, 300, "300:5"},
        {2.4, 110, 1, 110, 100, "100:1"},
        {2.4, 112, 1, 112, 120, "120:1"},
        {0.8, 0.15F, 5, 0.75F, 1, "1:5"},
        {1.0, 100, 1, 100, 100, "100:1"},  // exactly 1 ohm assumes 1 A
        {0.5, 0.2F, 5, 1, 1, "1:5"},       // 1 A or less gives 1
        {2.0, 2.0e6F, 1, 2.0e6F, 1e6F, "1000000:1"},
        {2.0, 1.1e6F, 1, 1.1e6F, 1e6F, "1000000:1"},
        {2.0, 5.7e5F, 1, 5.7e5F, 6e5F, "600000:1"},
    };
    for (const Case& c : cases) {
        const eval::IpnGuess g =
            eval::guess_rated_primary(c.rct, c.turns_ratio, t::std_primary_currents);
        EXPECT_EQ(g.isn_guess, c.isn) << c.rct << " " << c.turns_ratio;
        // The estimate is a float product and may be off in the last bits, so it gets a tolerance.
        // The chosen value is picked from the table and can be compared exactly.
        EXPECT_FLOAT_EQ(g.ipn_estimate, c.estimate) << c.rct << " " << c.turns_ratio;
        EXPECT_EQ(g.ipn_chosen, c.chosen) << c.rct << " " << c.turns_ratio;
        EXPECT_EQ(eval::guessed_ratio_text(g.ipn_chosen, g.isn_guess), c.text);
    }
}

// Rescales the guessed primary so that the ratio holds for the current shown: 100:1 becomes 500:5,
// and 300:5 becomes 60:1. 0 means there is no new value, either because the shown current already
// equals the guess or because it is no number.
TEST(IpnGuess, TheSettingsGetTheGuessForTheSecondaryCurrentShown) {
    EXPECT_EQ(eval::rated_primary_for_shown_isn(100, 1, "5"), 500);
    EXPECT_EQ(eval::rated_primary_for_shown_isn(300, 5, "1"), 60);
    EXPECT_EQ(eval::rated_primary_for_shown_isn(300, 5, "5"), 0);
    EXPECT_EQ(eval::rated_primary_for_shown_isn(300, 1, "1"), 0);
    EXPECT_EQ(eval::rated_primary_for_shown_isn(300, 1, "?"), 0);
}

// Entries 0 to 4 belong to the rated burden and 5 to 9 to the lower-limit burden in the same order
// of levels, so a level's partner is five places on: 1 and 6 are both rated current. Ratio errors
// are in percent, phase errors in minutes. The zero start meets every class, so a test sets just
// the points it wants to fail.
struct Errors {
    std::array<float, 10> ratio{};
    std::array<float, 10> phase{};
};

// The result is a class number, not a rank: 5 stands for 0.2S and is tried before 2, which stands
// for 0.2. Without lower the second half of the arrays is ignored.
std::optional<int> guess(const Errors& e, bool lower = false) {
    return eval::guess_metering_class(e.ratio, e.phase, lower);
}

// The changes to e add up: the 0.15 % at 100 % is still there when the 1 % point is spoiled, and
// it is what keeps class 0.1 out. The phase case starts from a fresh object for that reason.
TEST(ClassGuess, TheMostAccurateClassThatEveryPointMeetsStrictly) {
    Errors e;
    EXPECT_EQ(guess(e), 1);  // everything 0: class 0.1

    // 0.2S at all five points, but 0.15 % at 100 % fails class 0.1: 0.2S before 0.2.
    e.ratio[1] = 0.15F;
    EXPECT_EQ(guess(e), 5);

    // Failing 0.2S only at the 1 % point (index 4) but meeting 0.2 at 0..3: 0.2.
    e.ratio[4] = 0.8F;
    EXPECT_EQ(guess(e), 2);

    // Exactly at a limit fails the point: 0.2 % at 100 % fails 0.1, 0.2S and 0.2.
    EXPECT_EQ(guess(Errors{{0, 0.2F}, {}}), 6);

    // Phase counts as well: 12 minutes at 20 % fails 0.1 and 0.2S (8 and 10), not 0.2 (15).
    Errors p;
    p.phase[2] = 12;
    EXPECT_EQ(guess(p), 2);  // 0.2 allows 15 minutes at 20 %
}

TEST(ClassGuess, OneFailingLowerBurdenValueFailsThePoint) {
    Errors e;
    e.ratio[7] = 0.3F;              // 20 % at the lower-limit burden
    EXPECT_EQ(guess(e, false), 1);  // not looked at without the lower-limit burden
    EXPECT_EQ(guess(e, true), 2);   // 0.1 and 0.2S fail at 20 % (0.2 each), 0.2 allows 0.35
}

// The 4 % at index 0 and the 500 minutes at index 3 stay set throughout, so a result of 7 (class
// 3) or 8 (class 5) proves that those points are not looked at. The limits are strict and compare
// magnitudes: 3.0 misses class 3, and -4.9 still meets class 5.
TEST(ClassGuess, ClassesThreeAndFiveAreJudgedOnTheRatedCurrentErrorAlone) {
    Errors e;
    e.ratio[0] = 4.0F;  // fails every class from 0.1 to 1
    e.ratio[1] = 2.9F;
    e.phase[3] = 500;
    EXPECT_EQ(guess(e), 7);
    e.ratio[1] = 3.0F;  // strict
    EXPECT_EQ(guess(e), 8);
    e.ratio[1] = -4.9F;
    EXPECT_EQ(guess(e), 8);
    e.ratio[6] = 5.0F;  // the lower-limit burden's rated current too
    EXPECT_EQ(guess(e, true), std::nullopt);
    e.ratio[1] = 5.0F;
    // With 5.0 % at rated current even the widest class fails, and the guess is empty, not some
    // fallback number.
    EXPECT_EQ(guess(e), std::nullopt);
}

TEST(RatioDisplay, CellsColumnByColumnWithTheOnePercentPointOnlyForSClasses) {
    using eval::ResultCell;
    // Writes each cell as row, column, colon and sample index, in the order delivered, so the
    // comparison also pins the sequence. "24:7" is row 2, column 4, sample 7.
    auto cells = [](bool two, bool lower, const char* accuracy) {
        std::string s;
        for (const ResultCell& c : eval::result_cells(two, lower, accuracy)) {
            s +=
                std::to_string(c.row) + std::to_string(c.col) + ":" + std::to_string(c.index) + " ";
        }
        return s;
    };
    // Two-point mode shows the rated current alone; even an S class gets no 1 % column there.
    EXPECT_EQ(cells(true, false, "0.2S"), "15:1 ");
    EXPECT_EQ(cells(false, false, "0.2"), "13:3 14:2 15:1 16:0 ");
    EXPECT_EQ(cells(false, false, "0.5S"), "12:4 13:3 14:2 15:1 16:0 ");
    // Row 2 takes the sample five places after the one above it, and both rows of a column come
    // before the next column.
    EXPECT_EQ(cells(false, true, "0.2"), "13:3 23:8 14:2 24:7 15:1 25:6 16:0 26:5 ");
}

TEST(RatioDisplay, CellTextsByRoundingOptionAndClass) {
    struct Case {
        float value;
        bool two_point, rounding;
        const char* accuracy;
        const char* ratio;
        const char* phase;
    };
    const Case cases[] = {
        {0.205F, false, true, "0.2", "0.20", "0"},
        {0.205F, false, false, "0.2", "0.205", "0.21"},
        {-0.0359F, false, false, "0.2", "-0.035", "-0.04"},
        {2.349F, false, false, "0.2", "2.349", "2.35"},
        {0.25F, false, true, "1", "0.2", "0"},
        {1.3F, false, true, "0.1", "1.30", "1.5"},
        {0.12345F, true, false, "?", "0.123", "0.12"},
        {0.9999F, true, true, "0.2", "1.000", "1.00"},  // two-point: the format rounds
        {0.9999F, false, false, "0.2", "0.999", "1.00"},
        {4.0F, false, true, "3", "0.00", "0"},  // classes 3 and 5 round to 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eval::ratio_cell_text(c.value, c.two_point, c.rounding, c.accuracy), c.ratio)
            << c.value << " " << c.accuracy;
        EXPECT_EQ(eval::phase_cell_text(c.value, c.two_point, c.rounding, c.accuracy), c.phase)
            << c.value << " " << c.accuracy;
    }
}

TEST(RatioDisplay, RatedConditionTexts) {
    // The error in percent is applied to the secondary current: 5 x (1 - 0.2 / 100) = 4.99. A "?"
    // cannot be calculated with and is copied through.
    EXPECT_EQ(eval::rated_ratio_text("300", "5", -0.2F), "300:4.9900");
    EXPECT_EQ(eval::rated_ratio_text("1000", "1", 0.05F), "1000:1.0005");
    EXPECT_EQ(eval::rated_ratio_text("300", "?", -0.2F), "300:?");  // never an error
    EXPECT_EQ(eval::ratio_error_text(0.12345F), "0.123");
    EXPECT_EQ(eval::ratio_error_text(-0.0567F), "-0.056");
    EXPECT_EQ(eval::ratio_error_text(0.9999F), "0.999");
    // The float lies just under 0.205. A plain cut of its binary value would show 0.204, so this
    // row guards against losing a whole thousandth to representation.
    EXPECT_EQ(eval::ratio_error_text(0.204999983F), "0.205");
    // The summary cuts the phase to three decimals, unlike the phase cells, which round.
    EXPECT_EQ(eval::phase_summary_text(2.3459F), "2.345");
    EXPECT_EQ(eval::turns_ratio_error_text(60.06F, 60.0F), "0.100");
    // The second argument is the divisor: (60.06 - 60) / 60 is 0.1 %. Zero there throws, so a
    // caller has to rule it out or catch the error.
    EXPECT_THROW(eval::turns_ratio_error_text(60.0F, 0.0F), vb::RuntimeError);
}

// The turns ratio is scaled by the secondary current before the check: 1010 at 5 A counts as 5050
// and is still accepted, 1010.5 counts as 5052.5 and stops. The current also appears in the
// message.
TEST(RatioEvaluation, TheProtectiveSetStopsAboveFiveThousandStrictly) {
    EXPECT_EQ(eval::turns_ratio_limit(5, 1, 5050.0F), std::nullopt);
    EXPECT_EQ(eval::turns_ratio_limit(5, 1, 5050.5F), "变比值大于5000:1！");
    EXPECT_EQ(eval::turns_ratio_limit(5, 5, 1010.0F), std::nullopt);
    EXPECT_EQ(eval::turns_ratio_limit(5, 5, 1010.5F), "变比值大于5000:5！");
    EXPECT_EQ(eval::turns_ratio_limit(5, 5, 5050.5F), "变比值大于5000:5！");
    // 9000 is far beyond what stops model 5, so an empty result shows that these models have no
    // such limit.
    for (int model : {3, 6, 7}) {
        EXPECT_EQ(eval::turns_ratio_limit(model, 1, 9000.0F), std::nullopt) << model;
    }
}

// Samples are stored from the highest level down within each burden, so rising steps run backwards
// through each block of five: step 1 reads sample 5, step 6 reads sample 10. Steps and samples
// both count from 1.
TEST(RatioEvaluation, StepsByRisingCurrentReadTheSamplesFromTheLowestLevelUp) {
    const int expected[] = {5, 4, 3, 2, 1, 10, 9, 8, 7, 6};
    for (int k = 1; k <= 10; ++k) {
        EXPECT_EQ(eval::sample_of_rising_step(k), expected[k - 1]) << k;
    }
}

TEST(RatioEvaluation, OnlyATurnsRatioAboveFiftyThousandIsImplausible) {
    // nextafter gives the very next float above 50000, and 49999.996 lies just below it, so a
    // comparison with >= or a slightly shifted limit would show up here.
    const float fifty_thousand = 50000.0F;
    const struct {
        float ratio;
        bool implausible;
    } cases[] = {
        {49999.996F, false},
        {fifty_thousand, false},
        {std::nextafter(fifty_thousand, 1e9F), true},
        {50000.5F, true},
        {1e9F, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(eval::turns_ratio_implausible(c.ratio), c.implausible) << c.ratio;
    }
}

TEST(RatioEvaluation, PointsComputedByMode) {
    using V = std::vector<int>;
    // The extra parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(eval::computed_points(true, false, 5), (V{0, 1}));
    EXPECT_EQ(eval::computed_points(false, false, 5), (V{0, 1, 2, 3, 4}));
    EXPECT_EQ(eval::computed_points(false, true, 5), (V{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(eval::computed_points(false, true, 1), (V{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // The second flag asks for points 5 to 9, yet with 2 as the last argument they are left out; 1
    // and 5 both keep them.
    EXPECT_EQ(eval::computed_points(false, true, 2), (V{0, 1, 2, 3, 4}));
}

// The resistance is scaled by (234.5 + 75) / (234.5 + t), so at 75 degrees it stays as it is. At
// -234.5 the divisor is zero, and an error is thrown instead of an infinite value being returned.
TEST(RatioEvaluation, RctAt75FailsOnlyAtAbsoluteZeroOfCopper) {
    EXPECT_DOUBLE_EQ(eval::rct_at_75(1.0, 75), 1.0);
    EXPECT_DOUBLE_EQ(eval::rct_at_75(2.0, 20), 2.0 * 309.5 / 254.5);
    EXPECT_THROW(eval::rct_at_75(1.0, -234.5), vb::RuntimeError);
}

// Grids as texts by cell number.
struct Grid {
    std::map<int, std::string> cells;
    // The reader captures this, so the Grid has to outlive it; calling it on a temporary and
    // keeping the result would dangle. A cell not in the map reads as an empty text.
    eval::CellReader reader() const {
        return [this](int cell) {
            auto it = cells.find(cell);
            return it == cells.end() ? std::string() : it->second;
        };
    }
};

// Cells are numbered row x 7 + column: 12 is row 1, column 5 (rated current), and 19 is the cell
// below it. Limits are inclusive, unlike in the class guess, so a shown "0.20" passes class 0.2.
// Empty cells do not fail a mark, and an empty optional means that the mark is not judged.
TEST(RatioMarks, MeteringClassesJudgeTheShownTextsOfBothRows) {
    struct Case {
        const char* accuracy;
        std::map<int, std::string> ratio, phase;
        std::optional<bool> ratio_ok, phase_ok;
    };
    const Case cases[] = {
        {"0.2", {{12, "0.20"}}, {}, true, true},           // rounded 0.205 passes
        {"0.2", {{12, "0.205"}}, {}, false, true},         // unrounded fails
        {"0.2S", {{9, "0.75"}}, {{9, "30"}}, true, true},  // at the limit at 1 %
        {"0.2", {{9, "0.9"}}, {}, true, true},             // 1 % not tested for 0.2
        {"0.2", {{12, "-0.30"}}, {}, false, true},         // by magnitude
        {"0.2", {{19, "0.21"}}, {}, false, true},          // row 2 always read
        {"0.5", {}, {{11, "46"}}, true, false},            // 20 % phase limit 45
        {"3", {{10, "4.0"}}, {}, true, std::nullopt},      // 5 % does not count for 3
        {"3", {{13, "3.1"}}, {}, false, std::nullopt},
        {"5", {{20, "5.0"}}, {}, true, std::nullopt},
        {"?", {{12, "9"}}, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        Grid ratio{c.ratio};
        Grid phase{c.phase};
        const eval::RatioMarks m = eval::metering_marks(c.accuracy, ratio.reader(), phase.reader());
        EXPECT_EQ(m.ratio_error, c.ratio_ok) << c.accuracy;
        EXPECT_EQ(m.phase, c.phase_ok) << c.accuracy;
        EXPECT_EQ(m.turns_ratio, std::nullopt);
    }
}

TEST(RatioMarks, ProtectiveTypesAndTheVerdict) {
    struct Case {
        const char* type;
        const char* accuracy;
        double ratio, phase, turns;
        std::optional<bool> ratio_ok, phase_ok, turns_ok;
        std::optional<int> verdict;
    };
    const auto none = std::nullopt;
    // The 9s and 900s would fail if they were judged, so none beside them proves the parameter is
    // skipped for that type. For TPZ the sign of the phase matters: 180 passes, while -180 and 0
    // fail.
    const Case cases[] = {
        {"P", "5P", 1.0, 60, 9, true, true, none, 1},
        {"PR", "5P", -0.5, -61, 9, true, false, none, 2},
        {"P", "10P", 3.0, 900, 9, true, none, none, 1},
        {"P", "10P", 3.01, 0, 9, false, none, none, 2},
        {"P", "0.5", 9, 900, 9, none, none, none, none},
        {"PX", "", 9, 9, 0.25, none, none, true, 1},
        {"TPS", "", 9, 9, -0.26, none, none, false, 2},
        {"PXR", "", 9, 9, 1.0, none, none, true, 1},
        {"TPX", "", 0.5, 30, 9, true, true, none, 1},
        {"TPY", "", 1.0, 61, 9, true, false, none, 2},
        {"TPZ", "", 0.2, 180, 9, true, true, none, 1},
        {"TPZ", "", 0.2, -180, 9, true, false, none, 2},
        {"TPZ", "", 0.2, 0, 9, true, false, none, 2},  // an empty phase cell fails
        {"XY", "5P", 0, 0, 0, none, none, none, none},
    };
    // The verdict is formed from the marks as texts, so the optionals are translated first; a mark
    // that was not judged becomes an empty text.
    auto text = [](std::optional<bool> mark) -> std::string {
        if (!mark) return "";
        return *mark ? eval::kPassMark : eval::kFailMark;
    };
    for (const Case& c : cases) {
        const eval::RatioMarks m =
            eval::protective_marks(c.type, c.accuracy, c.ratio, c.phase, c.turns);
        EXPECT_EQ(m.ratio_error, c.ratio_ok) << c.type << " " << c.accuracy;
        EXPECT_EQ(m.phase, c.phase_ok) << c.type << " " << c.accuracy;
        EXPECT_EQ(m.turns_ratio, c.turns_ok) << c.type << " " << c.accuracy;
        // The phase mark is passed before the ratio error mark. Both are texts, so swapping them
        // would still compile.
        EXPECT_EQ(eval::ratio_verdict_of(c.type, c.accuracy, text(m.phase), text(m.ratio_error),
                                         text(m.turns_ratio)),
                  c.verdict)
            << c.type << " " << c.accuracy;
    }
}

TEST(RatioMarks, AMeteringVerdictReadsTheMarksAsTheyStand) {
    // Classes 3 and 5 leave the phase mark alone: an old "×" there does not count.
    EXPECT_EQ(eval::ratio_verdict_of("M", "3", "×", "√", ""), 1);
    // The same marks as for class 3, but class 0.2 judges the phase, so here the × counts.
    EXPECT_EQ(eval::ratio_verdict_of("M", "0.2", "×", "√", ""), 2);
    EXPECT_EQ(eval::ratio_verdict_of("M", "0.2S", "√", "√", ""), 1);
    // Two passing marks are not enough when the class is unknown: no verdict is given.
    EXPECT_EQ(eval::ratio_verdict_of("M", "?", "√", "√", ""), std::nullopt);
}

}  // namespace
