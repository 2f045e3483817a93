// What a polarity result leads to: whose result it is, what follows a fast polarity in the
// automatic sequence, and the PT ratio step's frequency word.

#include "link/polarity_rules.h"

#include <gtest/gtest.h>

#include "link/link_codes.h"

namespace link_test {
namespace {

using namespace zlink;

TEST(PolarityRules, OnlyTheThreeResultCodesAreResults) {
    EXPECT_EQ(polarity_result(CUR_POLARITY_SUBTRACTIVE), PolarityResult::Subtractive);
    EXPECT_EQ(polarity_result(CUR_POLARITY_ADDITIVE), PolarityResult::Additive);
    EXPECT_EQ(polarity_result(CUR_POLARITY_NONE), PolarityResult::None);
    for (float other : {CUR_ALARM_CURRENT_ZERO, CUR_MARK_IGNORED, 0.0f, 1234514.1f}) {
        EXPECT_FALSE(polarity_result(other).has_value()) << other;
    }
    EXPECT_EQ(polarity_text(PolarityResult::Subtractive), "减极性");
    EXPECT_EQ(polarity_text(PolarityResult::Additive), "加极性");
    EXPECT_EQ(polarity_text(PolarityResult::None), "");
}

TEST(PolarityRules, ThePtTestComesFirstThenTheSequence) {
    EXPECT_EQ(polarity_owner(1, 1), PolarityOwner::PtPolarityRatio);
    EXPECT_EQ(polarity_owner(1, 0), PolarityOwner::PtPolarityRatio);
    EXPECT_EQ(polarity_owner(0, 1), PolarityOwner::AutomaticSequence);
    EXPECT_EQ(polarity_owner(0, 0), PolarityOwner::CtPolarityAlone);
    // Only exactly 1 counts as running.
    EXPECT_EQ(polarity_owner(2, 2), PolarityOwner::CtPolarityAlone);
}

TEST(PolarityRules, WhatFollowsAFastPolarity) {
    struct Case {
        const char* name;
        AutomaticItems items;
        AfterFastPolarity next;
    };
    const Case cases[] = {
        {"sequence not running", {0, 2, 1, 1, 0, 0}, AfterFastPolarity::Nothing},
        {"normal polarity", {1, 1, 1, 1, 0, 0}, AfterFastPolarity::Nothing},
        {"ratio before the excitation run", {1, 2, 1, 1, 0, 0}, AfterFastPolarity::RatioTest},
        {"winding resistance", {1, 2, 0, 1, 0, 0}, AfterFastPolarity::ExcitationRun},
        {"demagnetisation alone", {1, 2, 0, 0, 1, 0}, AfterFastPolarity::ExcitationRun},
        {"excitation alone", {1, 2, 0, 0, 0, 1}, AfterFastPolarity::ExcitationRun},
        {"nothing left", {1, 2, 0, 0, 0, 0}, AfterFastPolarity::EndOfSequence},
    };
    for (const Case& c : cases) EXPECT_EQ(after_fast_polarity(c.items), c.next) << c.name;
}

TEST(PolarityRules, PtRatioFrequencyByTheRatedFrequency) {
    EXPECT_EQ(pt_ratio_frequency(50, 7.0f), TEST_FREQUENCY_50);
    EXPECT_EQ(pt_ratio_frequency(60, 7.0f), TEST_FREQUENCY_60);
    EXPECT_EQ(pt_ratio_frequency(55, 7.0f), 7.0f);
    EXPECT_EQ(pt_ratio_frequency(0, 51.28f), 51.28f);
}

}  // namespace
}  // namespace link_test
