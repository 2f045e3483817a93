// The fast ratio's result box is written by two hands: the voltage board's handler at the end
// of the fast ratio test and the "Ipn/Isn" option afterwards. For the same ratio both must show
// the same digits, also where the last shown digit sits on a half.

#include <gtest/gtest.h>

#include "link/link_codes.h"
#include "settings/coarse_ratio_text.h"
#include "tests/link/board_words_fixture.h"

namespace {

using namespace zlink;

class FastRatioText : public link_test::BoardWordsTest {
  protected:
    // The fast ratio measured with the output on: the secondary voltage taken, then the
    // primary voltage arrives.
    std::string measured(app::Form1& f, float secondary_volts) {
        f.fast_ratio_phase = 2;
        f.expect_words_of(Step::FastRatio);  // the readings belong to a running fast ratio
        f.link_state.volt.czbbdyerci = secondary_volts;
        board_says(Board::Volt, {VOLT_MARK_RATIO_PRIMARY, 1.0f});
        rt.advance(500);
        return f.Text71.Text();
    }
};

TEST_F(FastRatioText, TheTestsEndAndTheIpnIsnOptionShowTheSameDigits) {
    struct Case {
        float ratio;          // secondary volts over 1 V primary
        const char* isn_box;  // the rated secondary current box
        int ipn_over_isn;
        const char* expected;
    };
    const Case cases[] = {
        // 5 x ratio lies just below or above a half of the third decimal
        {57.6666985f, "5", 1, "288.333 : 5"},
        {866.101501f, "5", 1, "4330.508 : 5"},
        {43.9584999f, "5", 1, "219.792 : 5"},
        // the ratio itself on a half, against 1
        {43.9584999f, "?", 0, "43.958 : 1"},
        {1878.3595f, "?", 1, "1878.359 : 1"},
        // 1000 / ratio on a half of the fourth decimal
        {32.9011765f, "5", 0, "1000 : 30.3940"},
        {74.9734802f, "5", 0, "1000 : 13.3380"},
        {200.05f, "5", 0, "1000 : 4.9988"},
    };
    app::Form1& f = start_on();
    for (const Case& c : cases) {
        const std::string where = std::to_string(c.ratio) + " " + c.isn_box;
        f.Combo7.set_Text(c.isn_box);
        f.ct_params[app::ct::rated_isn] = "5";
        f.ct_params[app::ct::rated_ipn] = "1000";
        f.Check16.set_Value(c.ipn_over_isn);
        const std::string at_the_end = measured(f, c.ratio);
        EXPECT_EQ(at_the_end, c.expected) << where;
        // Switching the option off and on again gives back what the test's end wrote.
        f.Check16.set_Value(1 - c.ipn_over_isn);
        f.Check16.set_Value(c.ipn_over_isn);
        EXPECT_EQ(f.Text71.Text(), at_the_end) << where;
    }
}

}  // namespace
