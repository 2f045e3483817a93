#include "eval/curve_search.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using eval::bbdymaxjs;
using eval::bbdymaxjs2;
using eval::dgminjs;

// Highest point first, as the curve is stored; uin_single 4 (five points).
const std::array<float, 5> kUrms{400, 300, 200, 100, 50};
const std::array<float, 5> kIpeak{3.0F, 1.2F, 0.5F, 0.2F, 0.1F};

TEST(CurveSearch, ReachesDownToIncludesEquality) {
    struct Case {
        float uin_single;
        float umin;
        int expected;
    };
    const Case cases[] = {
        {4, 50, 1},     {4, 49.9F, 0}, {4, 120, 1},
        {2, 150, 0},    {2, 200, 1},   {2.5F, 100, 0},  // 2.5 rounds to 2: point 3 is not searched
        {3.5F, 100, 1},                                 // 3.5 rounds to 4
        {-1, 1000, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dgminjs(kUrms, c.uin_single, c.umin), c.expected)
            << "uin " << c.uin_single << ", umin " << c.umin;
    }
}

TEST(CurveSearch, HighestPointWithinACurrentLimit) {
    struct Case {
        float imax;
        float expected;
    };
    const Case cases[] = {{0.5F, 200}, {0.6F, 200}, {3.0F, 400}, {0.1F, 50}, {0.05F, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(bbdymaxjs2(kUrms, kIpeak, 4, c.imax), c.expected) << "imax " << c.imax;
    }
    EXPECT_EQ(bbdymaxjs2(kUrms, kIpeak, 1, 0.5F), 0.0F);  // the search stops at index 1
}

TEST(CurveSearch, LowestPointAboveACurrentLimit) {
    struct Case {
        float uin_single;
        float imax;
        float expected;
    };
    const Case cases[] = {
        {4, 0.5F, 300}, {4, 0.15F, 100}, {4, 0.0F, 400},  // 0 means 1.5 A
        {4, 5.0F, 400},                                   // none exceeds: urms(0)
        {-1, 0.5F, 0},                                    // last index below 0
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bbdymaxjs(kUrms, kIpeak, c.uin_single, c.imax), c.expected)
            << "uin " << c.uin_single << ", imax " << c.imax;
    }
}

TEST(CurveSearch, IndexesBeyondTheArraysAreNeverRead) {
    const std::vector<float> urms(kUrms.begin(), kUrms.end());
    const std::vector<float> ipeak(kIpeak.begin(), kIpeak.end());
    // A hit before the end of the arrays still counts.
    EXPECT_EQ(dgminjs(urms, 20, 300), 1);
    EXPECT_EQ(bbdymaxjs2(urms, ipeak, 20, 0.5F), 200.0F);
    // Searches that would run past the end give their "none" result.
    EXPECT_EQ(dgminjs(urms, 20, 10), 0);
    EXPECT_EQ(bbdymaxjs2(urms, ipeak, 20, 0.01F), 0.0F);
    EXPECT_EQ(bbdymaxjs(urms, ipeak, 5, 0.5F), 0.0F);
    EXPECT_EQ(bbdymaxjs(urms, ipeak, 1e9F, 0.5F), 0.0F);  // not even a 16-bit index
}

}  // namespace
