// Addresses as the builders pass them, and the two value conversions they rely on.

#include <gtest/gtest.h>

#include "sheets/address.h"
#include "sheets/cell_value.h"
#include "sheets/error.h"

namespace {

using sheets::RangeAddress;

TEST(Address, ParsesCellsRangesRowsAndColumns) {
    const std::pair<const char*, RangeAddress> cases[] = {
        {"a1", {1, 1, 1, 1}},
        {"b97:x113", {97, 2, 113, 24}},
        {"$C$2", {2, 3, 2, 3}},
        {"A52:x53", {52, 1, 53, 24}},
        {"150:300", {150, 1, 300, sheets::kMaxColumns}},
        {"A:C", {1, 1, sheets::kMaxRows, 3}},
        {"x113:b97", {97, 2, 113, 24}},  // corners in any order
        {"XFD1048576",
         {sheets::kMaxRows, sheets::kMaxColumns, sheets::kMaxRows, sheets::kMaxColumns}},
    };
    for (const auto& [text, expected] : cases) {
        auto parsed = sheets::parse_range(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, expected) << text;
    }
}

TEST(Address, RefusesWhatIsNoAddress) {
    for (const char* text :
         {"", "1A", "A0", "XFE1", "A1048577", "A1:", "Sheet1", "A1B2", "A-1", "$", ":"}) {
        EXPECT_FALSE(sheets::parse_range(text)) << text;
    }
    EXPECT_THROW(sheets::range_or_fail("c"), sheets::Error);
}

TEST(Address, WritesLettersBothWays) {
    const std::pair<int, const char*> cases[] = {{1, "A"},   {24, "X"},   {26, "Z"},
                                                 {27, "AA"}, {702, "ZZ"}, {703, "AAA"}};
    for (const auto& [col, letters] : cases) {
        EXPECT_EQ(sheets::column_letters(col), letters);
        EXPECT_EQ(sheets::column_number(letters), col);
    }
    EXPECT_EQ(sheets::to_a1(RangeAddress{69, 2, 103, 2}, true), "$B$69:$B$103");
}

TEST(CellValue, NumericTextBecomesANumber) {
    const std::pair<const char*, double> numbers[] = {{"1", 1},         {" -0.5 ", -0.5},
                                                      {"1.5E+3", 1500}, {"+2", 2},
                                                      {".25", 0.25},    {"0012.3400", 12.34}};
    for (const auto& [text, number] : numbers) {
        auto v = sheets::value_from_text(text);
        ASSERT_TRUE(std::holds_alternative<double>(v)) << text;
        EXPECT_DOUBLE_EQ(std::get<double>(v), number) << text;
    }
    for (const char* text :
         {" ", "1S1   1S2", "inf", "nan", "1e", "--1", "1%", "0x10", "无拐点", "1.2.3"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(sheets::value_from_text(text))) << text;
    }
    EXPECT_TRUE(sheets::is_empty(sheets::value_from_text("")));
}

TEST(CellValue, ReadBackAsTheRunTimeShowsIt) {
    const std::pair<double, const char*> cases[] = {{1, "1"},
                                                    {0.5, "0.5"},
                                                    {-2.25, "-2.25"},
                                                    {1e15, "1E+15"},
                                                    {123456789012345, "123456789012345"},
                                                    {0.0001, "0.0001"},
                                                    {0.00001, "1E-05"},
                                                    {1.0 / 3, "0.333333333333333"},
                                                    {0, "0"}};
    for (const auto& [number, text] : cases) EXPECT_EQ(sheets::value_text(number), text) << number;
    EXPECT_EQ(sheets::value_text(true), "True");
    EXPECT_EQ(sheets::value_text({}), "");
}

}  // namespace
