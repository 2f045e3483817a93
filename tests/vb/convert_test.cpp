#include "vb/convert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <string>

#include "tests/vb/error_of.h"
#include "vb/error.h"

namespace {

using vb_test::error_of;

TEST(Val, ReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"50Hz", 50},       {"?", 0},          {"", 0},        {" 1 2", 12},      {"-.5", -0.5},
        {"  42", 42},       {"\t7\n8", 78},    {"+5", 5},      {"- 5", -5},       {"1.5E3", 1500},
        {"1.5e-3", 0.0015}, {"2D2", 200},      {"1E", 1},      {"1E+", 1},        {"1Ex5", 1},
        {"1.2.3", 1.2},     {".", 0},          {"-", 0},       {"--5", 0},        {"5.", 5},
        {"0.0001", 0.0001}, {"57.74V", 57.74}, {"abc12", 0},   {"12abc", 12},     {"1,5", 1},
        {"300", 300},       {"-0", 0},         {"0.1 0", 0.1}, {"1 . 5 e 1", 15}, {"E5", 0},
        {"1e-400", 0},      {"1\r2", 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vb::Val(c.text), c.expected) << '"' << c.text << '"';
    }
    EXPECT_FALSE(std::signbit(vb::Val("-0.000")));
}

TEST(Val, NeverRaisesOnHugeOrLongTexts) {
    EXPECT_EQ(vb::Val("1E400"), DBL_MAX);
    EXPECT_EQ(vb::Val("-9E99999999999999999999"), -DBL_MAX);
    EXPECT_EQ(vb::Val(std::string(5000, '9') + "E-4990"), 1e10);
    EXPECT_EQ(vb::Val("0." + std::string(3000, '0') + "1E3001"), 1.0);
    EXPECT_EQ(vb::Val(std::string("12\0"
                                  "34",
                                  5)),
              12);
}

TEST(CDbl, ConvertsWholeNumberTexts) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"12", 12}, {"  12  ", 12}, {"-0.5", -0.5},   {".5", 0.5},  {"5.", 5},
        {"+3", 3},  {"1E3", 1000},  {"2.5D-1", 0.25}, {"\t7\t", 7}, {"0", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::CDbl(c.text), c.expected) << c.text;
}

TEST(CDbl, RejectsTextsThatAreNotOneNumber) {
    for (const char* text :
         {"", " ", "?", "50Hz", "1 2", "1.2.3", "1E", "-", ".", "1,5", "--1", "&H10", "5 V"}) {
        EXPECT_EQ(error_of([&] { vb::CDbl(text); }), vb::kTypeMismatch) << '"' << text << '"';
    }
    EXPECT_EQ(error_of([] { vb::CDbl("1E400"); }), vb::kOverflow);
}

TEST(CSng, RoundsToSingleAndChecksItsRange) {
    EXPECT_EQ(vb::CSng("0.1"), 0.1f);
    EXPECT_EQ(vb::CSng(" 3.4028234E38 "), FLT_MAX);
    EXPECT_EQ(error_of([] { vb::CSng("3.5E38"); }), vb::kOverflow);
    EXPECT_EQ(error_of([] { vb::CSng("-1E39"); }), vb::kOverflow);
    EXPECT_EQ(error_of([] { vb::CSng("x"); }), vb::kTypeMismatch);
}

TEST(CInt, RoundsHalfToEven) {
    struct Case {
        double value;
        int expected;
    };
    const Case cases[] = {
        {2.5, 2},         {3.5, 4},           {-2.5, -2},         {-3.5, -4},  {0.5, 0},
        {1.5, 2},         {2.4999, 2},        {2.5001, 3},        {-0.4, 0},   {32767.4, 32767},
        {32766.5, 32766}, {-32768.5, -32768}, {-32768.0, -32768}, {1e-300, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vb::CInt(c.value), c.expected) << c.value;
}

TEST(CInt, RaisesOverflowOutsideSixteenBits) {
    for (double v : std::initializer_list<double>{32767.5, 32768.0, -32768.51, -32769.0, 1e300, NAN,
                                                  INFINITY, -INFINITY}) {
        EXPECT_EQ(error_of([&] { vb::CInt(v); }), vb::kOverflow) << v;
    }
}

TEST(CLng, RoundsHalfToEvenWithinThirtyTwoBits) {
    EXPECT_EQ(vb::CLng(2.5), 2);
    EXPECT_EQ(vb::CLng(-3.5), -4);
    EXPECT_EQ(vb::CLng(2147483647.4), 2147483647);
    EXPECT_EQ(vb::CLng(-2147483648.5), -2147483648);
    for (double v : std::initializer_list<double>{2147483647.5, -2147483649.0, NAN}) {
        EXPECT_EQ(error_of([&] { vb::CLng(v); }), vb::kOverflow) << v;
    }
}

}  // namespace
