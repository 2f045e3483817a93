#include "platform/date_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DateText, RegionalFormsOfDateAndTime) {
    struct Case {
        platform::LocalDateTime when;
        const char* short_date;
        const char* long_time;
        const char* short_time;
        const char* general;
    };
    const Case cases[] = {
        {{2024, 5, 6, 9, 3, 7}, "2024/5/6", "9:03:07", "9:03", "2024/5/6 9:03:07"},
        {{2024, 12, 31, 23, 59, 59}, "2024/12/31", "23:59:59", "23:59", "2024/12/31 23:59:59"},
        {{2024, 5, 7, 0, 0, 0}, "2024/5/7", "0:00:00", "0:00", "2024/5/7"},
        {{2024, 5, 7, 0, 0, 1}, "2024/5/7", "0:00:01", "0:00", "2024/5/7 0:00:01"},
        {{2000, 1, 1, 12, 0, 0}, "2000/1/1", "12:00:00", "12:00", "2000/1/1 12:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::short_date_text(c.when), c.short_date);
        EXPECT_EQ(platform::long_time_text(c.when), c.long_time);
        EXPECT_EQ(platform::short_time_text(c.when), c.short_time);
        EXPECT_EQ(platform::general_date_text(c.when), c.general);
    }
}

}  // namespace
