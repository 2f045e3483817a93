#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

// Byte values from the published GBK (code page 936) table.
struct Pair {
    const char* utf8;
    std::string gbk;
};
const Pair kPairs[] = {
    {"", ""},
    {"Autoflag", "Autoflag"},
    {"电流", "\xB5\xE7\xC1\xF7"},
    {"CT报告", "CT\xB1\xA8\xB8\xE6"},
    {"软键盘", "\xC8\xED\xBC\xFC\xC5\xCC"},
    {"√", "\xA1\xCC"},
};

TEST(TextEncoding, ConvertsBothWays) {
    for (const Pair& p : kPairs) {
        EXPECT_EQ(platform::utf8_to_gbk(p.utf8), p.gbk) << p.utf8;
        EXPECT_EQ(platform::gbk_to_utf8(p.gbk), p.utf8) << p.utf8;
    }
    EXPECT_EQ(platform::utf8_to_gbk("x\0y"s), "x\0y"s);
}

TEST(TextEncoding, WhatCannotBeConvertedBecomesQuestionMarks) {
    EXPECT_EQ(platform::utf8_to_gbk("a😀b"), "a?b");  // not in GBK
    EXPECT_EQ(platform::utf8_to_gbk("a\xE7\x94"
                                    "b"),
              "a??b");  // cut UTF-8 sequence
    EXPECT_EQ(platform::utf8_to_gbk("\xFF\xFE"
                                    "电"),
              "??\xB5\xE7");
    EXPECT_EQ(platform::utf8_to_gbk("\xC0\xAF"), "??");  // overlong form of "/"
    EXPECT_EQ(platform::gbk_to_utf8("a\xB5"), "a?");     // lead byte at the end
    EXPECT_EQ(platform::gbk_to_utf8("\xFF"
                                    "a"),
              "?a");
    EXPECT_EQ(platform::gbk_to_utf8("\x81\x30"
                                    "b"),
              "?0b");  // lead byte before a digit
    const std::string junk(300, '\xFF');
    EXPECT_EQ(platform::gbk_to_utf8(junk), std::string(300, '?'));
    EXPECT_EQ(platform::gbk_to_utf8("\x80"), "€");  // code page 936 has the euro sign here
}

TEST(TextEncoding, LongTextsConvertWhole) {
    std::string utf8, gbk;
    for (int i = 0; i < 2000; ++i) {
        utf8 += "电流";
        gbk += "\xB5\xE7\xC1\xF7";
    }
    EXPECT_EQ(platform::utf8_to_gbk(utf8), gbk);
    EXPECT_EQ(platform::gbk_to_utf8(gbk), utf8);
}

TEST(GbkPrefix, NeverEndsInsideACharacter) {
    const std::string text = "a\xB5\xE7\xC1\xF7";  // "a电流"
    struct Case {
        std::size_t max;
        std::string expected;
    };
    const Case cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a\xB5\xE7"}, {4, "a\xB5\xE7"}, {5, text}, {99, text},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::gbk_prefix(text, c.max), c.expected) << c.max;
    EXPECT_EQ(platform::gbk_prefix("\xB5"
                                   "a"
                                   "\xB5",
                                   2),
              "\xB5"
              "a");  // 'a' is a trail byte
    EXPECT_EQ(platform::gbk_prefix("\x81\x7F"
                                   "x",
                                   1),
              "\x81");  // 0x7F is no trail byte
}

}  // namespace
