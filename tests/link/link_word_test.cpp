#include "link/link_word.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "link/link_codes.h"

namespace {

struct WireCase {
    float value;
    zlink::WordBytes bytes;
};

// Values and their bytes on the line, least significant byte first.
const WireCase kWireCases[] = {
    {1234000.0f, {0x80, 0xA2, 0x96, 0x49}}, {1234168.0f, {0xC0, 0xA7, 0x96, 0x49}},
    {1234176.0f, {0x00, 0xA8, 0x96, 0x49}}, {1236103.0f, {0x38, 0xE4, 0x96, 0x49}},
    {1237000.0f, {0x40, 0x00, 0x97, 0x49}}, {1.0f, {0x00, 0x00, 0x80, 0x3F}},
    {-2.0f, {0x00, 0x00, 0x00, 0xC0}},      {0.0f, {0x00, 0x00, 0x00, 0x00}},
};

TEST(LinkWord, EncodesLeastSignificantByteFirst) {
    for (const WireCase& c : kWireCases) {
        EXPECT_EQ(zlink::encode_word(c.value), c.bytes) << c.value;
        EXPECT_EQ(zlink::decode_word(c.bytes), c.value) << c.value;
    }
}

TEST(LinkWord, EveryCodeSurvivesTheLineAsTheSameInteger) {
    for (const zlink::CodeInfo& code : zlink::kCodeTable) {
        const float back = zlink::decode_word(zlink::encode_word(code.value));
        EXPECT_EQ(static_cast<double>(back), std::floor(static_cast<double>(code.value)))
            << code.name;
        EXPECT_EQ(back, code.value) << code.name;
    }
}

TEST(LinkWord, BitPatternsSurviveUnchanged) {
    // NaN and infinities have no special meaning on the line; their bits must pass as they are.
    const zlink::WordBytes nan_bytes = {0x01, 0x00, 0xC0, 0x7F};
    EXPECT_EQ(zlink::encode_word(zlink::decode_word(nan_bytes)), nan_bytes);
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(zlink::decode_word(zlink::encode_word(-inf)), -inf);
}

TEST(LinkWord, ACodeIsOnlyAnExactlyListedValue) {
    struct Case {
        float value;
        bool code;
    };
    const Case cases[] = {
        {1234176.0f, true},                          // WAVE_RELAY_D
        {1234176.5f, false},                         // next to a code
        {1234175.875f, false}, {1234004.0f, false},  // inside the waveform band, not listed
        {1234011.0f, false},   {1237001.0f, true},
        {1237002.0f, false},   {1233999.0f, false},
        {0.0f, false},         {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const Case& c : cases) EXPECT_EQ(zlink::is_code(c.value), c.code) << c.value;
}

}  // namespace
