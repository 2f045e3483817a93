#include "eval/nameplate_completion.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

TEST(NameplateCompletion, ClassFromKneeOrHighestVoltageAndResistance) {
    struct Case {
        double knee, rct;
        float highest;
        const char* expected;
    };
    const Case cases[] = {
        {149.9, 1.0, 900, "M"}, {150, 1.0, 900, "P"}, {50, 0.99, 900, "P"},  {49.9, 0.99, 900, "M"},
        {0, 0.5, 99.9F, "M"},   {0, 0.5, 100, "P"},   {0, 1.0, 199.9F, "M"}, {0, 1.0, 200, "P"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(eval::guessed_class(k.knee, k.rct, k.highest), k.expected)
            << k.knee << " V, " << k.rct << " ohm, " << k.highest << " V";
    }
}

TEST(NameplateCompletion, SecondaryCurrentFromResistance) {
    EXPECT_EQ(eval::guessed_isn(1.0), 1);
    EXPECT_EQ(eval::guessed_isn(0.999), 5);
}

TEST(NameplateCompletion, BurdenEstimatePickedFromTheCandidates) {
    struct Case {
        const char *cls, *standard, *accuracy, *limit;
        double knee, isn;  // X = 1.3 knee isn / F
        double expected;   // -1: nothing estimated
    };
    const Case cases[] = {
        // P family, IEC, ALF "?": X = 1.3 U Isn / 10, capped at 30 VA.
        {"P", "60044-1", "5P", "?", 6 / 0.13, 1, 5},
        {"P", "60044-1", "5P", "?", 40 / 0.13, 1, 30},
        {"P", "60044-1", "5P", "?", 0.5 / 0.13, 1, 1},
        {"P", "60044-1", "5P", "?", 45 / 0.13, 1, 30},
        // ALF given: X = 1.3 U Isn / ALF, no cap.
        {"P", "61869-2", "5P", "20", 46 / 0.065, 1, 45},
        // M, accuracy "?": X = 1.3 U Isn / 5, capped at 15 VA.
        {"M", "60044-1", "?", "5", 20 / 0.26, 1, 15},
        {"M", "60044-1", "?", "5", 7.6 / 0.26, 1, 7.5},
        // M, accuracy given: X = 1.3 U Isn / FS ("?" counts as 5), no cap.
        {"M", "60044-1", "0.5", "10", 20 / 0.13, 1, 20},
        {"M", "60044-1", "0.5", "?", 22.5 / 0.26, 1, 22.5},
        // ANSI: their own lists.
        {"P", "ANSI45", "5P", "20", 150 / 0.13, 1, 100},
        {"P", "ANSI45", "5P", "20", 500 / 0.13, 1, 200},
        {"P", "ANSI30", "5P", "20", 10 / 0.13, 1, 25},
        {"M", "ANSI30", "?", "5", 20 / 0.26, 1, 12.5},
        // Metering and protection classes under 60044-6: nothing estimated.
        {"P", "60044-6", "5P", "?", 100, 1, -1},
        {"M", "60044-6", "?", "?", 100, 1, -1},
        // Any other class: / 10, long list, cap 30.
        {"TPY", "60044-6", "", "", 7.6 / 0.13, 1, 7.5},
        {"TPY", "61869-2", "", "", 1000, 5, 30},
    };
    for (const Case& k : cases) {
        const std::optional<double> b = eval::estimated_burden({.ct_class = k.cls,
                                                                .standard = k.standard,
                                                                .accuracy = k.accuracy,
                                                                .limit = k.limit,
                                                                .knee_voltage = k.knee,
                                                                .isn = k.isn});
        EXPECT_EQ(b.value_or(-1), k.expected) << k.cls << " " << k.standard << " " << k.knee;
    }
}

// The accuracy limit box divides the estimate: a box that holds no positive number gives no
// estimate at all (it once divided by 0 and took the largest burden on offer), one that begins
// with a positive number gives the estimate of that number.
TEST(NameplateCompletion, NoBurdenEstimateWithoutAPositiveAccuracyLimit) {
    const struct {
        const char* box;
        double p_expected;  // P, 60044-1, X = 1.3 * 100 V * 1 A / limit; -1: nothing
        double m_expected;  // M of class 0.5, the same X
    } cases[] = {
        {"", -1, -1},          {"0", -1, -1},      {"0.0", -1, -1},   {" ", -1, -1},
        {"abc", -1, -1},       {"-5", -1, -1},     {".", -1, -1},     {"20", 5, 5},
        {"10abc", 12.5, 12.5}, {" 5", 22.5, 22.5}, {"?", 12.5, 22.5},
    };
    for (const auto& k : cases) {
        for (const auto& [cls, accuracy, expected] :
             {std::tuple{"P", "5P", k.p_expected}, std::tuple{"M", "0.5", k.m_expected}}) {
            const std::optional<double> b = eval::estimated_burden({.ct_class = cls,
                                                                    .standard = "60044-1",
                                                                    .accuracy = accuracy,
                                                                    .limit = k.box,
                                                                    .knee_voltage = 100,
                                                                    .isn = 1});
            EXPECT_EQ(b.value_or(-1), expected) << cls << " \"" << k.box << "\"";
        }
    }
}

TEST(NameplateCompletion, PowerFactorRules) {
    struct Case {
        const char *cls, *standard;
        double burden;
        int index;
        const char *text, *record;
    };
    const Case estimate[] = {
        {"P", "60044-1", 5, 1, "", "0.8"},       {"P", "60044-1", 2.5, 3, "", "1"},
        {"M", "ANSI30", 12.5, -1, "0.9", "0.9"}, {"PXR", "ANSI45", 25, -1, "0.5", "0.5"},
        {"TPY", "ANSI45", 25, 1, "", "0.8"},
    };
    for (const Case& k : estimate) {
        const eval::PowerFactorChoice c =
            eval::power_factor_for_estimate(k.cls, k.standard, k.burden);
        EXPECT_EQ(c.list_index, k.index) << k.cls << " " << k.standard;
        EXPECT_EQ(c.box_text, k.text) << k.cls << " " << k.standard;
        EXPECT_EQ(c.record, k.record) << k.cls << " " << k.standard;
    }
    const Case given[] = {
        {"P", "61869-2", 3, 3, "", "1"},
        {"TPY", "60044-6", 5, 1, "", "0.8"},
        {"PX", "ANSI30", 10, -1, "0.5", "0.5"},
        {"M", "ANSI45", 10, -1, "0.9", "0.9"},
    };
    for (const Case& k : given) {
        const auto c = eval::power_factor_for_given_burden(k.cls, k.standard, k.burden);
        ASSERT_TRUE(c) << k.cls << " " << k.standard;
        EXPECT_EQ(c->list_index, k.index) << k.cls << " " << k.standard;
        EXPECT_EQ(c->record, k.record) << k.cls << " " << k.standard;
    }
    EXPECT_FALSE(eval::power_factor_for_given_burden("PXR", "ANSI30", 10));
    EXPECT_FALSE(eval::power_factor_for_given_burden("TPY", "ANSI30", 10));
}

}  // namespace
