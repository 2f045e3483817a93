// How stored texts choose list entries at start-up.

#include "settings/restore_rules.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(RestoreRules, SecondaryCurrentByWholeNumber) {
    const struct {
        const char* stored;
        std::optional<int> entry;
    } cases[] = {{"1", 1},    {"5", 2}, {"5.0", 2}, {" 5 ", 2}, {"2", {}},
                 {"abc", {}}, {"", {}}, {"5A", {}}, {"0", {}},  {"1e999", {}}};
    for (const auto& c : cases) {
        EXPECT_EQ(settings::secondary_current_entry(c.stored), c.entry) << c.stored;
    }
}

TEST(RestoreRules, FrequencyByLeadingNumber) {
    const struct {
        const char* stored;
        int entry;
    } cases[] = {{"50", 0}, {"50Hz", 0}, {"60Hz", 1}, {"60", 1}, {"abc", 1}, {"", 1}, {"5", 1}};
    for (const auto& c : cases) EXPECT_EQ(settings::frequency_entry(c.stored), c.entry) << c.stored;
}

TEST(RestoreRules, PtSecondaryVoltageByTextAndFortyByNumber) {
    const struct {
        const char* stored;
        std::optional<int> entry;
    } cases[] = {{"57.74V", 0}, {"100V", 2},   {"220V", 14},   {"40", 9},
                 {"40V", 9},    {"40.0v", 9},  {"100v", {}},   {"57.74", {}},
                 {"", {}},      {"110V ", {}}, {"69.284V", 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(settings::pt_secondary_voltage_entry(c.stored), c.entry) << c.stored;
    }
}

}  // namespace
