#include "curves/number_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using curves::check_number_entry;

TEST(NumberEntry, CharactersPointsAndNumbers) {
    struct Case {
        const char* text;
        std::optional<std::size_t> bad_at;
        std::string kept;  // before the bad character
        bool malformed;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12.5", std::nullopt, "12.5", false, 12.5},
        {"  7 ", std::nullopt, "7", false, 7},
        {"abc", 0, "", false, std::nullopt},
        {"12a", 2, "12", false, std::nullopt},
        {" -3", 0, "", false, std::nullopt},
        {".5", std::nullopt, ".5", true, std::nullopt},
        {"1.2.3", std::nullopt, "1.2.3", true, std::nullopt},
        {"12.", std::nullopt, "12.", false, 12},
        {"", std::nullopt, "", false, std::nullopt},
        {"   ", std::nullopt, "", false, std::nullopt},
        // Beyond the single range: no number to show or convert.
        {"999999999999999999999999999999999999999999", std::nullopt,
         "999999999999999999999999999999999999999999", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const curves::NumberEntry e = check_number_entry(c.text);
        EXPECT_EQ(e.bad_at, c.bad_at) << c.text;
        EXPECT_EQ(curves::before_bad_character(e), c.kept) << c.text;
        EXPECT_EQ(e.malformed, c.malformed) << c.text;
        EXPECT_EQ(e.value, c.value) << c.text;
    }
}

// A shown value may lie half a unit of its last decimal beyond the value it was rounded from.
TEST(NumberEntry, ShownNumberWithinARange) {
    EXPECT_TRUE(curves::shows_number_within("1.23457", 0.5, 1.234567));
    EXPECT_FALSE(curves::shows_number_within("1.23458", 0.5, 1.234567));
    EXPECT_TRUE(curves::shows_number_within("012.50", 1, 12.5));
    EXPECT_FALSE(curves::shows_number_within("13.0", 1, 12.5));
    EXPECT_TRUE(curves::shows_number_within("13", 1, 12.5));  // 12.5 rounds to 13
    EXPECT_FALSE(curves::shows_number_within("", 0, 1));
    EXPECT_FALSE(curves::shows_number_within("abc", 0, 1));
    EXPECT_FALSE(curves::shows_number_within("0.4", 0.5, 1));
}

}  // namespace
