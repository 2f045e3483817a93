#include <gtest/gtest.h>

#include <cmath>

#include "tests/vb/error_of.h"
#include "vb/vb.h"

namespace {

using vb_test::error_of;

TEST(CheckedDiv, RaisesTheErrorsVbRaises) {
    EXPECT_EQ(vb::checked_div(1.0, 4.0), 0.25);
    EXPECT_EQ(error_of([] { vb::checked_div(1.0, 0.0); }), vb::kDivisionByZero);
    EXPECT_EQ(error_of([] { vb::checked_div(-1.0, 0.0); }), vb::kDivisionByZero);
    EXPECT_EQ(error_of([] { vb::checked_div(0.0, 0.0); }), vb::kOverflow);
    EXPECT_EQ(error_of([] { vb::checked_div(1e308, 1e-10); }), vb::kOverflow);
}

TEST(CheckIndex, RaisesSubscriptOutOfRangeOutsideTheBounds) {
    EXPECT_EQ(error_of([] { vb::check_index(0, 0, 34); }), 0);
    EXPECT_EQ(error_of([] { vb::check_index(34, 0, 34); }), 0);
    EXPECT_EQ(error_of([] { vb::check_index(35, 0, 34); }), vb::kSubscriptOutOfRange);
    EXPECT_EQ(error_of([] { vb::check_index(-1, 0, 34); }), vb::kSubscriptOutOfRange);
}

TEST(RuntimeError, CarriesItsNumber) {
    try {
        vb::raise(13);
        FAIL();
    } catch (const vb::RuntimeError& e) {
        EXPECT_EQ(e.number(), 13);
        EXPECT_STREQ(e.what(), "run-time error 13");
    }
}

TEST(Colors, PlainAndSystemColours) {
    static_assert(vb::RGB(0, 125, 141) == 0x8D7D00u);
    EXPECT_EQ(vb::RGB(255, 0, 0), 0x0000FFu);
    EXPECT_EQ(vb::system_color_to_rgb(vb::RGB(1, 2, 3)), vb::RGB(1, 2, 3));
    EXPECT_EQ(vb::system_color_to_rgb(vb::vbButtonFace), vb::RGB(212, 208, 200));
    EXPECT_EQ(vb::system_color_to_rgb(0x8000000Fu), vb::RGB(212, 208, 200));
    EXPECT_EQ(vb::system_color_to_rgb(vb::vbWindowBackground), vb::RGB(255, 255, 255));
    EXPECT_EQ(vb::system_color_to_rgb(vb::vbButtonText), vb::RGB(0, 0, 0));
    EXPECT_EQ(vb::system_color_to_rgb(0x80000012u), vb::RGB(0, 0, 0));
    EXPECT_EQ(vb::system_color_to_rgb(0x800000FFu), vb::RGB(0, 0, 0));
    EXPECT_TRUE(vb::is_system_color(vb::vbHighlight));
    EXPECT_FALSE(vb::is_system_color(vb::RGB(255, 255, 255)));
}

}  // namespace
