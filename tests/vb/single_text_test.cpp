#include "vb/single_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(SingleToText, WritesSevenSignificantDigitsAtMost) {
    struct Case {
        float value;
        const char* expected;
    };
    const Case cases[] = {
        {0.5f, "0.5"},
        {-0.25f, "-0.25"},
        {0.1f, "0.1"},
        {0.1f + 0.2f, "0.3"},
        {1234000.0f, "1234000"},
        {1234567.0f, "1234567"},
        {204.99998f, "205"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {123.456f, "123.456"},
        {0.0001f, "0.0001"},
        {1.5e-05f, "1.5E-05"},
        {0.00001f, "1E-05"},
        {1e7f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {9999999.0f, "9999999"},
        {1e8f, "1E+08"},
        {-3.4028235e38f, "-3.402823E+38"},
        {1.4e-45f, "1.401298E-45"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {51.28f, "51.28"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::single_to_text(c.value), c.expected) << c.value;
    }
    EXPECT_EQ(vb::single_to_text(std::numeric_limits<float>::infinity()), "Inf");
    EXPECT_EQ(vb::single_to_text(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(SingleToText, IsTheShortestTextThatReadsBack) {
    // Every single that some text of at most 7 digits reads back to gets that text.
    for (float f : {0.29f, 1.1f, 3.14159f, 65536.5f, 0.001f, 7e-5f}) {
        const std::string text = vb::single_to_text(f);
        EXPECT_EQ(std::stof(text), f) << text;
    }
}

TEST(SingleRoundTrip, ReadsTheTextBackAsDouble) {
    EXPECT_EQ(vb::single_round_trip(204.99998f), 205.0);
    EXPECT_EQ(vb::single_round_trip(0.1f), 0.1);
    EXPECT_EQ(vb::single_round_trip(0.29f * 100.0f), 29.0);
    EXPECT_EQ(vb::single_round_trip(1.5e-05f), 1.5e-05);
    EXPECT_EQ(vb::single_round_trip(-12345678.0f), -12345680.0);
}

TEST(TruncateThousandths, CutsTowardZeroAfterTheRoundTrip) {
    struct Case {
        float value;
        double expected;
    };
    const Case cases[] = {
        {0.204999983f, 0.205},  // 204.99998 after scaling: the text round trip makes it 205
        {0.12345f, 0.123},     {-0.0567f, -0.056}, {0.9999f, 0.999},      {0.0f, 0.0},
        {-0.0004f, 0.0},       {1.5f, 1.5},        {-2.3456789f, -2.345},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::truncate_thousandths(c.value), c.expected) << c.value;
    }
    // Without the round trip the same value would be cut to 0.204.
    EXPECT_LT(static_cast<double>(0.204999983f * 1000.0f), 205.0);
}

}  // namespace
