/*
 * Checks how text is turned into hex and cut to the length of a stored INI value. Both functions
 * count UTF-16 code units, not characters or UTF-8 bytes, which is what the cases outside ASCII
 * prove.
 */
#include "reports/ini_value.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using reports::capped_ini_value;
using reports::text_to_hex;

// 报 is U+62A5, so it is written A5 then 62.
TEST(TextToHex, LowByteThenHighBytePerCodeUnit) {
    const struct {
        std::string text;
        std::string hex;
    } cases[] = {
        {"", ""},
        {"A", "4100"},
        {"报", "A562"},
        {"CT-1", "430054002D003100"},
        {"一号", "004EF753"},
        {"𝄞", "34D81EDD"},  // outside the basic plane: two code units
    };
    for (const auto& c : cases) EXPECT_EQ(text_to_hex(c.text), c.hex) << c.text;
}

// Each code unit takes four hex digits, so the cap of 128 leaves 128 / 4 = 32 characters.
TEST(TextToHex, OnlyTheFirst32CharactersOfANameSurviveTheValueCap) {
    const std::string name = "0123456789abcdefghijABCDEFGHIJ+-xyzw!@#$";  // 40 characters
    ASSERT_EQ(name.size(), 40u);
    const std::string stored = capped_ini_value(text_to_hex(name));
    EXPECT_EQ(stored.size(), 128u);
    EXPECT_EQ(stored, text_to_hex(name.substr(0, 32)));
}

TEST(IniValueCap, KeepsTheFirst128Utf16CodeUnits) {
    const std::string ascii127(127, 'a');
    const std::string ascii128(128, 'b');
    EXPECT_EQ(capped_ini_value(ascii127), ascii127);
    EXPECT_EQ(capped_ini_value(ascii128), ascii128);
    EXPECT_EQ(capped_ini_value(ascii128 + "cd"), ascii128);

    // 报 takes three bytes in UTF-8; a cap on bytes would keep 42 of them, not 128.
    std::string chinese;
    for (int i = 0; i < 130; ++i) chinese += "报";
    std::string expected;
    for (int i = 0; i < 128; ++i) expected += "报";
    EXPECT_EQ(capped_ini_value(chinese), expected);
}

// After 127 letters the pair would take units 128 and 129, so only its first half fits. After 126
// it fills 127 and 128 and stays whole.
TEST(IniValueCap, APairOfCodeUnitsCutInHalfBecomesAQuestionMark) {
    const std::string text = std::string(127, 'x') + "𝄞" + "tail";
    EXPECT_EQ(capped_ini_value(text), std::string(127, 'x') + "?");
    const std::string whole = std::string(126, 'x') + "𝄞" + "tail";
    EXPECT_EQ(capped_ini_value(whole), std::string(126, 'x') + "𝄞");
}

}  // namespace
