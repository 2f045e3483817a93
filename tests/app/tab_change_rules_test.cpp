// The page change's rules: the evaluation page's class text and items per CT type, the ratio
// test's plan and the burden rows of the result grids.

#include <gtest/gtest.h>

#include <string>

#include "app/tab_change.h"

namespace app_test {
namespace {

using namespace app::tab_change;

// Calls the rules behind the page change directly, without starting the main window, and compares
// their results with worked rows. Three tests walk a table of cases and label a failure with the
// case's inputs or name; the last checks burden cells written out by hand. A rule that has nothing
// to offer for a type answers with an empty optional, which the tests expect as `nullopt` or as
// the text "none". The rules get their inputs as arguments, so the cases can stand in any order.
TEST(TabChangeRules, ClassTextOfTheEvaluationPageByType) {
    struct Case {
        const char* type;
        std::optional<std::string> text;
    };
    const Case cases[] = {
        {"M", "0.2"},   {"P", "5P10"},  {"PR", "5PR10"},    {"?", "?"},
        {"TPS", "TPS"}, {"TPZ", "TPZ"}, {"TPY", "TPY"},     {"TPX", "TPX"},
        {"PXR", "PXR"}, {"PX", "PX"},   {"", std::nullopt}, {"X", std::nullopt},
    };
    for (const Case& c : cases) {
        // The view is needed because comparing two `const char*` would compare addresses. Types
        // other than M all get "5P", so the TP and PX rows also show that accuracy is left out of
        // their text, while PR turns "5P" and "10" into "5PR10".
        const std::string_view accuracy = std::string_view(c.type) == "M" ? "0.2" : "5P";
        EXPECT_EQ(evaluation_class_text(c.type, accuracy, "10"), c.text) << c.type;
    }
}

// Writes one character per item, so the position in the string is the item's number: "EE----E---"
// means that items 0, 1 and 6 are on.
std::string items_text(const EvaluationInputs& in) {
    const auto items = evaluation_items(in);
    if (!items) return "none";
    std::string text;
    for (bool on : *items) text += on ? 'E' : '-';
    return text;
}

TEST(TabChangeRules, EvaluationItemsByTypeAccuracyStandardAndTransientValues) {
    struct Case {
        EvaluationInputs in;
        const char* items;  // 0 composite error .. 9 Ktd*Kssc
    };
    // Neighbouring rows mostly differ in one input. Item 5 drops out when M goes from 0.2 to 5 or
    // P from 5P to 10P, and item 9 drops out for TPX when the fifth value goes from 10 to 0. A
    // last value of 0.3 turns item 3 on for TPZ under 60044-6 but not under 60044-1.
    const Case cases[] = {
        {{"M", "0.2", "60044-1", "", "0", "0", "0"}, "----EEE---"},
        {{"M", "5", "60044-1", "", "0", "0", "0"}, "----E-E---"},
        {{"M", "3", "60044-1", "", "0", "0", "0"}, "----E-E---"},
        {{"P", "5P", "60044-1", "", "0", "0", "0"}, "EE---EE---"},
        {{"P", "10P", "60044-1", "", "0", "0", "0"}, "EE----E---"},
        {{"PR", "5P", "60044-1", "", "0", "0", "0"}, "EEE--EE---"},
        {{"PR", "10P", "60044-1", "", "0", "0", "2.5"}, "EEEE--E---"},
        {{"PX", "", "60044-1", "", "0", "0", "0"}, "-------E--"},
        {{"PXR", "", "60044-1", "", "0", "0", "0"}, "--E----E--"},
        {{"TPS", "", "60044-6", "", "0", "0", "0"}, "-------E--"},
        {{"TPX", "", "60044-6", "", "10", "1.5", "0"}, "-----EE-EE"},
        {{"TPX", "", "60044-1", "按Ktd", "10", "1.5", "0"}, "-----EE-EE"},
        {{"TPX", "", "60044-1", "按Ktd", "0", "1.5", "0"}, "-----EE-E-"},
        {{"TPX", "", "60044-6", "", "10", "", "0"}, "-----EE-E-"},
        {{"TPY", "", "60044-6", "", "10", "1.5", "0.3"}, "--EE-EE-EE"},
        {{"TPY", "", "60044-1", "", "10", "1.5", "0"}, "--E--EE-E-"},
        {{"TPZ", "", "60044-6", "", "0", "0", "0.3"}, "---E-EE---"},
        {{"TPZ", "", "60044-1", "", "0", "0", "0.3"}, "-----EE---"},
        {{"?", "", "60044-1", "", "0", "0", "0"}, "none"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(items_text(c.in), c.items)
            << c.in.type << " " << c.in.accuracy << " " << c.in.standard;
    }
}

TEST(TabChangeRules, RatioPlanByTypeAndLowerLimitBurden) {
    struct Case {
        const char* name;
        const char* type;
        const char* va;
        const char* pf;
        float lower_va;
        float lower_pf;
        RatioPlan plan;
    };
    // The burdens arrive as text and the lower limits as floats. In the last row "0.8" read as a
    // double would differ from 0.8f, and the plan would wrongly become {0, 1}; rounding to float
    // first makes them equal.
    const Case cases[] = {
        {"protective", "P", "5", "0.8", 1.25f, 1.0f, {1, 0}},
        {"unknown type", "?", "5", "0.8", 1.25f, 1.0f, {1, 0}},
        {"metering, lower limit differs", "M", "5", "0.8", 1.25f, 1.0f, {0, 1}},
        {"metering, same burden", "M", "5", "0.8", 5.0f, 0.8f, {0, 0}},
        {"metering, only the power factor differs", "M", "5", "0.8", 5.0f, 1.0f, {0, 1}},
        {"metering, burden unknown", "M", "?", "0.8", 1.25f, 1.0f, {0, 0}},
        {"metering, power factor unknown", "M", "5", "?", 1.25f, 1.0f, {0, 0}},
        {"compared as single floats", "M", "2.5", "0.8", 2.5f, 0.8f, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ratio_plan(c.type, c.va, c.pf, c.lower_va, c.lower_pf), c.plan) << c.name;
    }
}

TEST(TabChangeRules, BurdenRowsShowTheLowerLimitOnlyWhenItIsMeasured) {
    const auto measured = burden_row_cells("5", "0.8", 1, 1.25f, 1.0f);
    EXPECT_EQ(measured, (std::vector<GridCell>{
                            {1, 0, "5.00"}, {1, 1, "0.8"}, {2, 0, "1.25"}, {2, 1, "1.0"}}));

    // Mode 0 gets the same lower limit as above, so the blanks come from the mode and not from the
    // values. The nine cells are two for row 1 and seven for row 2; the size is asserted first
    // because the lines below index up to 8.
    const auto blank = burden_row_cells("?", "?", 0, 1.25f, 1.0f);
    ASSERT_EQ(blank.size(), 9u);
    EXPECT_EQ(blank[0], (GridCell{1, 0, "?"}));
    EXPECT_EQ(blank[1], (GridCell{1, 1, "?"}));
    for (int col = 0; col < 7; ++col) {
        // A blanked cell holds four spaces, not an empty text, and the whole row is covered,
        // results included.
        EXPECT_EQ(blank[static_cast<std::size_t>(2 + col)], (GridCell{2, col, "    "}));
    }
}

}  // namespace
}  // namespace app_test
