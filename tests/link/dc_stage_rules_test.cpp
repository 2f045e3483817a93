// The winding resistance's temperature reference, the DC check, the demagnetisation limit and
// the parameter blocks of the excitation run.

#include <gtest/gtest.h>

#include <limits>

#include "link/dc_stage.h"
#include "link/reading.h"
#include "vb/vb.h"

namespace link_test {
namespace {

using namespace zlink;

TEST(DcStageRules, ResistanceReferredToAnotherTemperature) {
    // 1.0 V over 1.0 A at 20 degC: 1.0000 ohm, 1.2161 ohm at 75 degC.
    const double r = static_cast<double>(1.0f) / static_cast<double>(1.0f);
    EXPECT_EQ(vb::Format(r, "#0.0000"), "1.0000");
    EXPECT_EQ(vb::Format(*referred_resistance(r, 20, 75), "#0.0000"), "1.2161");
    EXPECT_EQ(*referred_resistance(r, 75, 75), r);
    EXPECT_FALSE(referred_resistance(r, -234.5, 75).has_value());  // no division by zero
}

TEST(DcStageRules, DcCheckDecidesTheDemagnetisation) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float dc, check;
        double ohm;
        double loop;
        DcCheckVerdict verdict;
    };
    const Case cases[] = {
        {1.5f, 1.0f, 0.5, 1.0, DcCheckVerdict::LowInductance},  // k exactly 1.5 stops
        {1.51f, 1.0f, 0.5, 1.0, DcCheckVerdict::Demagnetise},
        {0.0f, 0.0001f, 0.5, 1.0, DcCheckVerdict::LowInductance},  // no DC current: k = 0
        {1.0f, 0.05f, 200.0, 1.0, DcCheckVerdict::Demagnetise},    // 200 ohm is demagnetised
        {1.0f, 0.05f, 200.0001, 1.0, DcCheckVerdict::HighResistance},
        {1.0f, 1.0f, 500.0, 1.0, DcCheckVerdict::LowInductance},  // inductance is tested first
        // Readings that are no number meet no condition to go on.
        {kNaN, 1.0f, 0.5, 1.0, DcCheckVerdict::LowInductance},
        {1.0f, kNaN, 0.5, 1.0, DcCheckVerdict::LowInductance},
        {kInf, 1.0f, 0.0, 1.0, DcCheckVerdict::LowInductance},  // k infinite, R = V / inf = 0
        {-kInf, 1.0f, 0.5, 1.0, DcCheckVerdict::LowInductance},
        {1.0f, 0.05f, static_cast<double>(kNaN), 1.0, DcCheckVerdict::HighResistance},
        {1.0f, 0.05f, static_cast<double>(kInf), 1.0, DcCheckVerdict::HighResistance},
        {1.0f, 0.05f, 0.5, static_cast<double>(kNaN), DcCheckVerdict::HighResistance},
        {1.0f, 0.05f, 0.5, static_cast<double>(kInf), DcCheckVerdict::HighResistance},
        // A denormal check current is a reading, but k overflows to infinity: no number.
        {1.0f, 1e-40f, 0.5, 1.0, DcCheckVerdict::LowInductance},
        // Finite values no board measures are failed readings too, whatever k they give.
        {1e30f, 1e25f, 1e-30, 1e-30, DcCheckVerdict::LowInductance},
        {1e30f, 1.0f, 0.5, 1.0, DcCheckVerdict::LowInductance},
        {1.0f, 1e30f, 0.5, 1.0, DcCheckVerdict::LowInductance},
        {1.0f, 1e-30f, 0.5, 1.0, DcCheckVerdict::LowInductance},  // k = 1e30
        {1.0f, 0.05f, 1e30, 1.0, DcCheckVerdict::HighResistance},
        {1.0f, 0.05f, 0.5, 1e30, DcCheckVerdict::HighResistance},        // sent as the demag set-up
        {1.0f, 0.05f, 0.5, kReadingLimit, DcCheckVerdict::Demagnetise},  // the largest reading
    };
    for (const Case& c : cases) {
        EXPECT_EQ(judge_dc_check(c.dc, c.check, c.ohm, c.loop), c.verdict)
            << c.dc << " " << c.check << " " << c.ohm << " " << c.loop;
    }
}

TEST(DcStageRules, DemagnetisationLimitByLoopAndSupplyLevel) {
    struct Case {
        float loop;
        std::int16_t level;
        float limit;
    };
    const Case cases[] = {
        {30.0f, 8, 120.0f},                     // 240.8 limited to 120 up to 40 ohm
        {50.0f, 8, 160.0f},                     // 400.8 limited to 160 above
        {10.0f, 8, 80.8f},  {20.0f, 4, 80.4f},  // after a supply-capacity alarm
        {30.0f, 4, 100.0f},                     // 120.4 limited to 100
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(demagnetisation_limit(c.loop, c.level), c.limit) << c.loop;
    }
}

TEST(DcStageRules, DemagnetisationBlockByResistanceAndPage) {
    struct Case {
        double ohm;
        bool pt_page;
        float x1, x2;
        bool slow;
    };
    const Case cases[] = {
        {0.5, false, 313.0f, 8000.0f, true},     {1.0, false, 500.0f, 8000.0f, false},
        {5.0, false, 750.0f, 12000.0f, false},   {10.0, false, 1000.0f, 16000.0f, false},
        {50.0, false, 1250.0f, 20000.0f, false}, {0.5, true, 380.0f, 8000.0f, false},
        {60.0, true, 380.0f, 20000.0f, false},
    };
    for (const Case& c : cases) {
        const DemagnetisationBlock b = demagnetisation_block(c.ohm, c.pt_page);
        const std::array<float, 10> words = {120.0f, 1.0f, 0.5f, c.x1, 313.0f,
                                             1.0f,   3.0f, 5.0f, c.x2, 500.0f};
        EXPECT_EQ(b.words, words) << c.ohm << " " << c.pt_page;
        EXPECT_EQ(b.slow_fourth, c.slow) << c.ohm << " " << c.pt_page;
    }
}

TEST(DcStageRules, ExcitationBlockAndLockedTabsFollowThePageShown) {
    EXPECT_EQ(excitation_block(false),
              (std::array<float, 8>{120.0f, 1.0f, 0.5f, 250.0f, 125.0f, 1.0f, 3.0f, 5.0f}));
    EXPECT_EQ(excitation_block(true),
              (std::array<float, 8>{120.0f, 1.0f, 0.5f, 313.0f, 188.0f, 1.0f, 3.0f, 5.0f}));
    EXPECT_EQ(tabs_locked_by_excitation_run(3), (std::vector<int>{0, 2, 4, 5, 6, 7}));
    EXPECT_EQ(tabs_locked_by_excitation_run(1), (std::vector<int>{0, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tabs_locked_by_excitation_run(0), (std::vector<int>{0, 2, 3, 4, 5, 6, 7}));
    for (int tab = 0; tab < 8; ++tab) {
        for (int locked : tabs_locked_by_excitation_run(tab)) EXPECT_NE(locked, 1);
    }
}

}  // namespace
}  // namespace link_test
