#include "testctl/usage_log.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/config.h"
#include "platform/date_text.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "tests/support/temp_folder.h"

namespace {

using platform::LocalDateTime;
using testctl::UsageLog;

constexpr LocalDateTime kMorning{2024, 5, 6, 9, 3, 7};

class UsageLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::set_drive_map(platform::DriveMap(folder.path(), platform::Config{}));
    }

    std::string value(std::string_view section, std::string_view key) const {
        return platform::GetPrivateProfileString(section, key, "<missing>", 256,
                                                 folder / "timer.ini");
    }
    void put(std::string_view section, std::string_view key, std::string_view text) const {
        ASSERT_TRUE(platform::WritePrivateProfileString(section, key, text, folder / "timer.ini"));
    }
    std::string slot(int k) const {
        return value(testctl::USAGE_SECTION_LAST, "last-run" + std::to_string(k));
    }

    test_support::TempFolder folder;
    UsageLog log{".\\"};
};

TEST(DateText, GeneralFormLeavesOutMidnight) {
    EXPECT_EQ(platform::general_date_text({2024, 5, 6, 9, 3, 7}), "2024/5/6 9:03:07");
    EXPECT_EQ(platform::general_date_text({2024, 12, 31, 23, 59, 59}), "2024/12/31 23:59:59");
    EXPECT_EQ(platform::general_date_text({2024, 5, 7, 0, 0, 0}), "2024/5/7");
    EXPECT_EQ(platform::general_date_text({2024, 5, 7, 0, 0, 1}), "2024/5/7 0:00:01");
}

TEST_F(UsageLogTest, FirstWindingResistanceStartCreatesTheLog) {
    // The winding-resistance start logs itself, then the excitation start it hands over to.
    log.log_start(testctl::USAGE_SECTION_MANUAL, "CTRCT", "CTRCT", kMorning);
    log.log_start(testctl::USAGE_SECTION_MANUAL, "CTLC", "CTLC", kMorning);

    EXPECT_EQ(value("******ctunzdflag******", "CTRCT"), "1");
    EXPECT_EQ(value("******ctunzdflag******", "CTLC"), "1");
    EXPECT_EQ(slot(1), "2024/5/6 9:03:07  CTRCT-1");
    EXPECT_EQ(slot(2), "2024/5/6 9:03:07  CTLC-1");
    EXPECT_EQ(slot(3), "<missing>");
}

TEST_F(UsageLogTest, CountersTakeTheLeadingNumber) {
    struct Case {
        const char* stored;
        const char* next;
    };
    const Case cases[] = {{"41", "42"}, {"7 runs", "8"}, {"abc", "1"}, {"", "1"}, {"-3", "-2"}};
    for (const auto& c : cases) {
        put(testctl::USAGE_SECTION_PT, "PTLC", c.stored);
        log.count_run(testctl::USAGE_SECTION_PT, "PTLC");
        EXPECT_EQ(value(testctl::USAGE_SECTION_PT, "PTLC"), c.next) << "stored " << c.stored;
    }
}

TEST_F(UsageLogTest, FullRingMovesUpAndDropsTheOldest) {
    for (int k = 1; k <= 5; ++k)
        put(testctl::USAGE_SECTION_LAST, "last-run" + std::to_string(k),
            "2024/1/" + std::to_string(k) + "  CTBB-1");
    log.push_last_run("PTLC", kMorning);
    EXPECT_EQ(slot(1), "2024/1/2  CTBB-1");
    EXPECT_EQ(slot(2), "2024/1/3  CTBB-1");
    EXPECT_EQ(slot(3), "2024/1/4  CTBB-1");
    EXPECT_EQ(slot(4), "2024/1/5  CTBB-1");
    EXPECT_EQ(slot(5), "2024/5/6 9:03:07  PTLC-1");
}

TEST_F(UsageLogTest, EmptyOrTextSlotIsRefilledBeforeAnyShift) {
    for (int k = 1; k <= 5; ++k)
        put(testctl::USAGE_SECTION_LAST, "last-run" + std::to_string(k),
            "2024/1/" + std::to_string(k) + "  CTBB-1");
    put(testctl::USAGE_SECTION_LAST, "last-run3", "cleared by hand");
    log.push_last_run("ZDCTJX", kMorning);
    EXPECT_EQ(slot(1), "2024/1/1  CTBB-1");
    EXPECT_EQ(slot(3), "2024/5/6 9:03:07  ZDCTJX-1");
    EXPECT_EQ(slot(5), "2024/1/5  CTBB-1");
}

TEST_F(UsageLogTest, ShiftedEntryKeepsOnlyItsFirst35Characters) {
    const std::string long_entry = "2024/1/2  " + std::string(40, 'X');
    for (int k = 1; k <= 5; ++k)
        put(testctl::USAGE_SECTION_LAST, "last-run" + std::to_string(k),
            k == 2 ? long_entry : "2024/1/1  CTBB-1");
    log.push_last_run("CTJX", kMorning);
    EXPECT_EQ(slot(1), long_entry.substr(0, 35));
}

TEST_F(UsageLogTest, MinutesCountAndFirstMinuteIsStampedOnce) {
    log.count_minute(kMorning);
    EXPECT_EQ(value(testctl::USAGE_SECTION_MINUTES, "totaltimer"), "1 mins");
    EXPECT_EQ(value(testctl::USAGE_SECTION_FIRST, "firsttime"), "2024/5/6 9:03:07");

    log.count_minute({2024, 5, 6, 9, 4, 7});
    EXPECT_EQ(value(testctl::USAGE_SECTION_MINUTES, "totaltimer"), "2 mins");
    EXPECT_EQ(value(testctl::USAGE_SECTION_FIRST, "firsttime"), "2024/5/6 9:03:07");

    put(testctl::USAGE_SECTION_MINUTES, "totaltimer", "0 mins");
    log.count_minute({2024, 6, 1, 0, 0, 0});
    EXPECT_EQ(value(testctl::USAGE_SECTION_MINUTES, "totaltimer"), "1 mins");
    EXPECT_EQ(value(testctl::USAGE_SECTION_FIRST, "firsttime"), "2024/6/1");
}

}  // namespace
