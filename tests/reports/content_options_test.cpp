/*
 * Checks how a set of ticks is summed up and which models offer the fast ratio option.
 */
#include "reports/content_options.h"

#include <gtest/gtest.h>

namespace {

using reports::SetState;

// Works for sets of different lengths; a set counts as ticked or unticked only when all its values
// agree.
TEST(ContentOptions, SetStateOfTheTicks) {
    EXPECT_EQ(reports::set_state({1, 1, 1, 1, 1, 1}), SetState::AllTicked);
    EXPECT_EQ(reports::set_state({0, 0, 0, 0, 0}), SetState::NoneTicked);
    EXPECT_EQ(reports::set_state({1, 0, 1, 1, 1}), SetState::Mixed);
    EXPECT_EQ(reports::set_state({2, 2, 2}), SetState::Mixed);  // greyed is neither
}

TEST(ContentOptions, OnlyTheModelWithoutFastRatioLeavesItsBoxOut) {
    for (const std::int16_t model : {0, 3, 5, 7}) {
        EXPECT_TRUE(reports::content_set_has_fast_ratio(model)) << model;
    }
    EXPECT_FALSE(reports::content_set_has_fast_ratio(6));
}

}  // namespace
