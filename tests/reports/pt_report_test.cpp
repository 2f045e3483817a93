/*
 * Builds a PT report from one set of sample values and checks both of its forms: the INI text and
 * the stored file wrapped around it. Most checks read the text back through read_sections(), which
 * converts GBK to UTF-8; those on exact bytes search the raw text.
 */
#include "reports/pt_report.h"

#include <gtest/gtest.h>

#include "tests/reports/report_ini_reader.h"

namespace {

using reports_test::read_sections;
using reports_test::section;

// Two curve points with distinct values, so a mixed-up index or column shows. Tests alter a copy
// for their own case.
reports::PtReportValues sample_pt() {
    reports::PtReportValues v;
    v.report_name = "PT1";
    v.test_date = "2024/5/6";
    v.test_time = "10:00:00";
    v.pt_serial = "S";
    v.pt_model = "JDZ";
    v.yjbm = 3;
    v.upn_kv = "10";
    v.primary = "A-N";
    v.usn = "100V";
    v.secondary = "a-n";
    v.frequency = "50Hz";
    v.winding = "1";
    v.ratio = "100.02";
    v.polarity = "加极性";
    v.ratio_error = "0.02";
    v.sec_rct = 0.5f;
    v.excitation.urms = {120.0f, 60.0f};
    v.excitation.irms = {0.02f, 0.01f};
    v.excitation.ipeak = {0.03f, 0.015f};
    v.excitation.uin = 1;
    return v;
}

TEST(PtReport, StoredFileIsTheTextUnshiftedBetweenPrefixAndZero) {
    const std::string ini = reports::pt_report_ini(sample_pt());
    const std::string file = reports::pt_report_file(sample_pt());
    EXPECT_EQ(file.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(file.substr(2, 18), "[PT Test Report]\r\n");
    // Two prefix bytes and one closing zero; the text between them has no line shift.
    EXPECT_EQ(file.size(), ini.size() + 3);
    EXPECT_EQ(file.substr(2, ini.size()), ini);
    // The length is given because the literal holds a zero byte.
    EXPECT_EQ(file.substr(file.size() - 3), std::string("\r\n\0", 3));
}

TEST(PtReport, SectionsKeysAndValues) {
    const auto sections = read_sections(reports::pt_report_ini(sample_pt()));
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sections[0].name, "PT Test Report");
    EXPECT_EQ(sections[0].keys.size(), 7u);
    EXPECT_EQ(sections[1].keys.size(), 6u);
    EXPECT_EQ(sections[2].keys.size(), 5u);
    // Two keys for the section, then two for each of the two curve points.
    EXPECT_EQ(sections[3].keys.size(), 2u + 2 * 2);
    // The name is stored as UTF-16 hex, low byte first: P is 5000, T is 5400, 1 is 3100.
    EXPECT_EQ(sections[0].at("Report:"), "500054003100");
    EXPECT_EQ(sections[0].at("Date:"), "2024/5/6    10:00:00");
    EXPECT_EQ(sections[0].at("yjbm:"), "3");
    EXPECT_EQ(sections[0].at("country:"), "");
    EXPECT_EQ(sections[1].at("Winding:"), "1");
    EXPECT_EQ(sections[2].at("pol.:"), "1");
    EXPECT_EQ(sections[2].at("uin:"), "1");
    EXPECT_EQ(sections[3].at("Irms(A) 1:"), "0.010000");
    EXPECT_EQ(sections[3].at("Urms(V) 0:"), "120.0000");
}

TEST(PtReport, WindingResistanceInGbkWithTheOhmSign) {
    const std::string ini = reports::pt_report_ini(sample_pt());
    // A6 B8 is the ohm sign in GBK, so the raw bytes are searched.
    EXPECT_NE(ini.find("sec_rct:=0.5000 \xA6\xB8\r\n"), std::string::npos);
}

TEST(PtReport, PolarityFlagAndPeakCurrents) {
    auto v = sample_pt();
    v.polarity = "减极性";
    // Switches the current column from Irms to Ipeak, in the label and in the key names.
    v.excitation.peak_current = true;
    const auto sections = read_sections(reports::pt_report_ini(v));
    EXPECT_EQ(section(sections, "Results").at("pol.:"), "0");
    EXPECT_EQ(section(sections, "Excitation").at("Labels_A"), "Ipeak(A)");
    EXPECT_EQ(section(sections, "Excitation").at("Ipeak(A) 0:"), "0.030000");
    // Only 加极性 gives 1 here; an empty polarity is written as 0, like 减极性.
    v.polarity = "";
    EXPECT_EQ(section(read_sections(reports::pt_report_ini(v)), "Results").at("pol.:"), "0");
}

}  // namespace
