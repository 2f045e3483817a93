/*
 * Checks how report folders and file names are put together and how the counter text typed for
 * them is read. Names are cleaned of characters that could change the path, and counters have a
 * separate limit for CT and PT.
 */
#include "reports/report_names.h"

#include <gtest/gtest.h>

namespace {

TEST(ReportNames, DayFoldersAndFileNames) {
    EXPECT_EQ(reports::day_text({2024, 5, 6, 23, 59, 59}), "2024-05-06");
    EXPECT_EQ(reports::day_folder(reports::kCtRoot, reports::kReportFiles, "2024-05-06"),
              "D:\\CT报告\\Zem_Files\\2024-05-06");
    EXPECT_EQ(reports::ct_report_file_name("一号", "7"), "CT_一号_7.zem");
    // An empty counter leaves its underscore in place.
    EXPECT_EQ(reports::ct_report_file_name("一号", ""), "CT_一号_.zem");
    EXPECT_EQ(reports::pt_report_file_name("PT1", "0"), "PT__PT1_0.zem");
}

TEST(ReportNames, ANameCannotLeaveItsDayFolder) {
    const struct {
        const char* name;
        const char* part;
    } cases[] = {
        {"..\\..\\x", "....x"},
        {"../etc/passwd", "..etcpasswd"},
        {"a:b*c?d\"e<f>g|h", "abcdefgh"},
        {"tab\there", "tabhere"},
        {"..", ".."},
    };
    // Dots survive, but without a separator they are only letters of the name between prefix and
    // counter.
    for (const auto& c : cases) {
        EXPECT_EQ(reports::file_name_part(c.name), c.part) << c.name;
        EXPECT_EQ(reports::ct_report_file_name(c.name, "1").find_first_of("/\\"),
                  std::string::npos);
    }
}

// Empty text counts as 0 and blanks around the number are ignored. CT takes up to nine digits; PT
// has to fit 16 bits, so 32768 is a number for CT and none for PT. Signs and fractions are refused
// by both.
TEST(ReportNames, Counters) {
    const struct {
        const char* text;
        std::optional<std::int64_t> ct;
        std::optional<std::int16_t> pt;
    } cases[] = {
        {"", 0, 0},
        {"7", 7, 7},
        {" 12 ", 12, 12},
        {"32767", 32767, 32767},
        {"32768", 32768, std::nullopt},
        {"999999999", 999999999, std::nullopt},
        {"1000000000", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"7.5", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reports::ct_counter_number(c.text), c.ct) << c.text;
        EXPECT_EQ(reports::pt_counter_number(c.text), c.pt) << c.text;
    }
}

}  // namespace
