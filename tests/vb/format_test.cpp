#include "vb/format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Case {
    double value;
    const char* pattern;
    const char* expected;
};

void expect_all(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(vb::Format(c.value, c.pattern), c.expected)
            << "Format(" << c.value << ", \"" << c.pattern << "\")";
    }
}

TEST(Format, FixedDecimals) {
    expect_all({
        {0.5, "#####0.000", "0.500"},
        {1234.5678, "#####0.000", "1234.568"},
        {1234.5678, "#0.0000", "1234.5678"},
        {0, "#0.0000", "0.0000"},
        {12.3456789, "###0.000000", "12.345679"},
        {-4.99, "#0.0", "-5.0"},
        {123456789.125, "#0.00", "123456789.13"},
        {7, "###000.00", "007.00"},
        {5, "0.", "5."},
        {0.1, "#0.00000000000000000000", "0.10000000000000000000"},
    });
}

TEST(Format, IntegerPatternsRoundHalfAwayFromZero) {
    expect_all({
        {2.5, "#0", "3"},
        {-2.5, "#0", "-3"},
        {3.5, "#0", "4"},
        {0.49, "#0", "0"},
        {0, "#0", "0"},
        {0, "#", ""},
        {999.5, "#0", "1000"},
        {-0.5, "#0", "-1"},
        {1e20, "#0", "100000000000000000000"},
    });
}

TEST(Format, OptionalDigitsAfterThePoint) {
    expect_all({
        {1.25, "##0.0#####", "1.25"},
        {1.0, "##0.0#####", "1.0"},
        {0.1234567, "##0.0#####", "0.123457"},
        {2.5, "###0.00##", "2.50"},
        {2.123456, "###0.00##", "2.1235"},
        {2.10004, "#####0.0##", "2.1"},
        {0.5, "#.##", ".5"},
        {5, "#.##", "5."},
        {-0.5, "#.##", "-.5"},
    });
}

TEST(Format, RoundsTheDecimalValueNotTheBinaryOne) {
    // The nearest doubles to these decimals lie just below them.
    expect_all({
        {2.675, "#0.00", "2.68"},
        {1.005, "#0.00", "1.01"},
        {0.125, "#0.00", "0.13"},
        {-2.675, "#0.00", "-2.68"},
        {1.0049999999, "#0.00", "1.00"},
        {static_cast<double>(0.205f), "#0.00", "0.20"},  // 0.2049999982..., visible at 15 digits
    });
}

TEST(Format, NoMinusOnAValueThatRoundsToZero) {
    expect_all({
        {-0.0001, "#0.000", "0.000"},
        {-0.0004999, "#0.000", "0.000"},
        {-0.0005, "#0.000", "-0.001"},
        {-0.0, "#0.0", "0.0"},
        {-0.3, "#0", "0"},
        {-0.4, "#", ""},
    });
}

TEST(Format, IntegerArguments) {
    EXPECT_EQ(vb::Format(0, "#0"), "0");
    EXPECT_EQ(vb::Format(1, "#0"), "1");
    EXPECT_EQ(vb::Format(static_cast<short>(-7), "#0.0"), "-7.0");
    EXPECT_EQ(vb::Format(2.5f, "#0"), "3");
}

TEST(Format, NonFiniteValuesAreVisible) {
    EXPECT_EQ(vb::Format(INFINITY, "#0.0"), "Inf");
    EXPECT_EQ(vb::Format(-INFINITY, "#0.0"), "-Inf");
    EXPECT_EQ(vb::Format(NAN, "#0.0"), "NaN");
}

TEST(Format, TextArgument) {
    EXPECT_EQ(vb::Format("0.8", "#0.0"), "0.8");
    EXPECT_EQ(vb::Format(" 5 ", "#0.00"), "5.00");
    EXPECT_EQ(vb::Format("?", "#0.0"), "?");
    EXPECT_EQ(vb::Format("", "#0.0"), "");
    EXPECT_EQ(vb::Format(std::string("50Hz"), "#0"), "50Hz");
}

}  // namespace
