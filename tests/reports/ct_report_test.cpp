/*
 * Checks the text of a CT report and the stored file made from it. One sample record is rendered
 * to ini text, which the tests either compare byte for byte or parse into sections with ordered
 * keys. Most checks change one field of a fresh sample and render again, so the sample's values
 * and their differences carry the expectations. Key spelling, order and count are all part of what
 * is checked, including irregular blanks and colons.
 */
#include "reports/ct_report.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "reports/report_bytes.h"
#include "tests/reports/report_ini_reader.h"

namespace {

using reports_test::read_sections;
using reports_test::section;

// A CT test as the window shows it after an excitation, ratio and evaluation run.
reports::CtReportValues sample_ct() {
    reports::CtReportValues v;
    // Filled by position, so the field order matters. The eleven values return in the [Flag]
    // section, where the two curve counts are put in between them, which makes 13 keys.
    v.flags = {"P", "C-O", 1, 1, 0, 1, 0, 1, 0, "5P", 3};
    v.info = {"一号", "2024/5/6", "9:03:07", "SN-7", "LZZB", "ZEM-6", "A0012", "V6.2"};
    v.settings.frequency = "50Hz";
    v.settings.primary = "300";
    v.settings.secondary = "5";
    // Differs from results.ktd (2.5) on purpose of the checks: the Settings and Results sections
    // must each show their own value.
    v.settings.ktd = "1.5";
    v.settings.winding = {"1", "1", "2"};
    v.settings.standard = "61869-2";
    v.results.knee_volts = "123.4";
    v.results.knee_amps = "0.0567";
    v.results.polarity = "加极性";
    v.results.ktd = "2.5";
    for (std::size_t col = 0; col < 7; ++col) {
        // The leading blanks, like those around "-0.12" below, are there to be trimmed: the grid
        // test expects "0%", "H3" and "-0.12".
        v.ratio_grid[0][col] = "   " + std::to_string(col) + "%";
        v.phase_grid[0][col] = " H" + std::to_string(col);
    }
    v.ratio_grid[2][5] = "  -0.12  ";
    v.excitation.urms = {1500.25f, 800.5f, 10.0f};
    v.excitation.irms = {0.5f, 0.1f, 0.01f};
    v.excitation.ipeak = {0.75f, 0.15f, 0.015f};
    // The last index of the three points. The curve counts below work alike: last10 = 1 means two
    // points, last5 = 2 means three.
    v.excitation.uin = 2;
    v.user.amps[0] = 0.2;
    v.user.volts[0] = 20000;
    v.curves.last10 = 1;
    v.curves.last5 = 2;
    v.curves.m10 = {20, 10};
    v.curves.zl10 = {1.5, 3.25};
    v.curves.m5 = {30, 20, 10};
    v.curves.zl5 = {0.5, 1.0, 2.0};
    v.assess = 1;
    v.assess_text_en = "Failed  (ALF  Ts)";
    return v;
}

// The sums follow the sample. Excitation has two labels and a voltage and a current for each of
// three points, 8 keys. The 10% curve has its count, two points of two keys and 16 user keys, 21
// in all; the 5% curve has one point more and so 23. The grids have 4 rows of 7 cells.
TEST(CtReport, SectionsAndKeyCountsInWriteOrder) {
    const auto sections = read_sections(reports::ct_report_ini(sample_ct()));
    const std::pair<const char*, std::size_t> expected[] = {
        {"Flag", 13},
        {"Zemtrax Report", 9},
        {"Settings", 24},
        {"Results", 29},
        {"Ratio (Ipn%)", 28},
        {"Phase Displacement(min)(Ipn%)", 28},
        {"Excitation", 2 + 2 * 3},
        {"User Data", 20},
        {"10%Data", 1 + 2 * 2 + 16},
        {"5%Data", 1 + 2 * 3 + 16},
        {"Assess", 2},
    };
    // Must hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(sections.size(), std::size(expected));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        EXPECT_EQ(sections[i].name, expected[i].first);
        EXPECT_EQ(sections[i].keys.size(), expected[i].second) << sections[i].name;
    }
}

// The report name, serial number and type are written as hexadecimal digits of their UTF-16 code
// units, low byte first: "S" is 0x53 and becomes 5300, and "一" is U+4E00 and becomes 004E. Other
// texts stay plain. ww2 and ww5 are the last indexes of the 10% and 5% curves, and date and time
// are joined by four blanks.
TEST(CtReport, FlagAndReportSectionsByteForByte) {
    const std::string ini = reports::ct_report_ini(sample_ct());
    const std::string head =
        "[Flag]\r\n"
        "combo10.text:=P\r\n"
        "combo15.text:=C-O\r\n"
        "check6.value:=1\r\n"
        "check7.value:=1\r\n"
        "check8.value:=0\r\n"
        "check14.value:=1\r\n"
        "check10.value:=0\r\n"
        "check12.value:=1\r\n"
        "ww2:=1\r\n"
        "ww5:=2\r\n"
        "check9.value:=0\r\n"
        "combo3.text:=5P\r\n"
        "yjbm:=3\r\n"
        "[Zemtrax Report]\r\n"
        "Report:=004EF753\r\n"
        "Date:=2024/5/6    9:03:07\r\n"
        "CT SN: =53004E002D003700\r\n"
        "CT Type:=4C005A005A004200\r\n"
        "Test:=Zemtrax\r\n"
        "Test1:=ZEM-6\r\n"
        "Test SN:=A0012\r\n"
        "Version:=V6.2\r\n"
        "country: =\r\n"
        "[Settings]\r\n";
    EXPECT_EQ(ini.substr(0, head.size()), head);
}

// The three extra bytes are the two-byte prefix and a closing zero.
TEST(CtReport, StoredFileStartsWithPrefixAndShiftedFlagLine) {
    const std::string ini = reports::ct_report_ini(sample_ct());
    const std::string file = reports::ct_report_file(sample_ct());
    EXPECT_EQ(file.size(), ini.size() + 3);
    // Each character of "[Flag]" is raised by one, 5B 46 6C 61 67 5D becoming 5C 47 6D 62 68 5E,
    // while the line end stays 0D 0A.
    EXPECT_EQ(file.substr(0, 10), std::string("\xFF\xFE\x5C\x47\x6D\x62\x68\x5E\x0D\x0A", 10));
    EXPECT_EQ(file.back(), '\0');
    // The rewritten text already includes the closing zero, so only the prefix has to be skipped.
    EXPECT_EQ(file.substr(2), reports::rewrite_lines(ini, reports::LineShift::ByLine));
}

// Ktd must appear once, at index 11. A lookup by key could not reveal a second line, so the loop
// counts the matches.
TEST(CtReport, SettingsKeepOneKtdLineAtItsFirstPlace) {
    const auto sections = read_sections(reports::ct_report_ini(sample_ct()));
    const auto& settings = section(sections, "Settings");
    ASSERT_EQ(settings.keys.size(), 24u);
    EXPECT_EQ(settings.keys[0].first, "CT Type: ");
    EXPECT_EQ(settings.keys[1].first, "Frequenc : ");
    EXPECT_EQ(settings.keys[10].first, "Extention(%):");
    EXPECT_EQ(settings.keys[11], (std::pair<std::string, std::string>{"Ktd: ", "1.5"}));
    EXPECT_EQ(settings.keys[21].first, "CT Temperature:");
    // The three winding parts "1", "1", "2" become the two terminal names.
    EXPECT_EQ(settings.at("Winding: "), "1S1   1S2");
    int ktd_lines = 0;
    for (const auto& [key, value] : settings.keys) ktd_lines += key == "Ktd: ";
    EXPECT_EQ(ktd_lines, 1);
}

// A voltage that is blank or "无拐点" also blanks the current, though the sample still holds 0.0567.
// Polarity is "positive" for "加极性"; the other two texts, the empty one included, give "negative".
TEST(CtReport, KneePointAndPolarityRules) {
    const struct {
        const char* knee_volts;
        const char* polarity;
        const char* volts_key;
        const char* amps_key;
        const char* polarity_key;
    } cases[] = {
        {"123.4", "加极性", "123.4", "0.0567", "positive"},
        {"无拐点", "减极性", " ", " ", "negative"},
        {" ", "", " ", " ", "negative"},
    };
    for (const auto& c : cases) {
        auto v = sample_ct();
        v.results.knee_volts = c.knee_volts;
        v.results.polarity = c.polarity;
        // Taken by value, because the parsed sections are a temporary that ends with this
        // statement.
        const auto results = section(read_sections(reports::ct_report_ini(v)), "Results");
        EXPECT_EQ(results.at("Knee Point(V): "), c.volts_key) << c.knee_volts;
        EXPECT_EQ(results.at("Knee Point(A): "), c.amps_key) << c.knee_volts;
        EXPECT_EQ(results.at("Polarity: "), c.polarity_key) << c.polarity;
    }
}

TEST(CtReport, ResultKeysAsSpelled) {
    const auto results = section(read_sections(reports::ct_report_ini(sample_ct())), "Results");
    EXPECT_EQ(results.keys[10].first, "ALF");
    EXPECT_EQ(results.at("Ktd: "), "2.5");
    // The sample sets no ratio; the key is still written, with an empty value.
    EXPECT_EQ(results.at("Rated Ratio: "), "");
    EXPECT_EQ(results.keys.back(), (std::pair<std::string, std::string>{"uin: ", "2"}));
}

// Row and column in a key each have a leading blank, so row 2, column 5 is " 2_ 5". The last key,
// " 3_ 6", shows that rows the sample leaves empty are written too.
TEST(CtReport, GridKeysCarryRowAndColumnWithSignBlanksAndTrimmedCells) {
    const auto sections = read_sections(reports::ct_report_ini(sample_ct()));
    const auto& ratio = section(sections, "Ratio (Ipn%)");
    EXPECT_EQ(ratio.keys[0], (std::pair<std::string, std::string>{" 0_ 0", "0%"}));
    EXPECT_EQ(ratio.at(" 2_ 5"), "-0.12");
    EXPECT_EQ(ratio.keys.back().first, " 3_ 6");
    EXPECT_EQ(section(sections, "Phase Displacement(min)(Ipn%)").at(" 0_ 3"), "H3");
}

// The decimals shrink as values grow: 0.5 gets six, 10 gets four and 1500.25 gets three.
TEST(CtReport, ExcitationKeysFollowTheStandard) {
    auto v = sample_ct();
    auto excitation = section(read_sections(reports::ct_report_ini(v)), "Excitation");
    EXPECT_EQ(excitation.at("Labels_V"), "Urms(V)");
    EXPECT_EQ(excitation.at("Labels_A"), "Irms(A)");
    EXPECT_EQ(excitation.at("Urms(V) 0:"), "1500.250");
    EXPECT_EQ(excitation.at("Irms(A) 0:"), "0.500000");
    EXPECT_EQ(excitation.at("Urms(V) 2:"), "10.0000");

    // Switches the current column from irms to ipeak: the label and the key names change, and the
    // Irms keys disappear.
    v.excitation.peak_current = true;
    excitation = section(read_sections(reports::ct_report_ini(v)), "Excitation");
    EXPECT_EQ(excitation.at("Labels_A"), "Ipeak(A)");
    EXPECT_EQ(excitation.at("Ipeak(A) 1:"), "0.150000");
    EXPECT_EQ(excitation.find("Irms(A) 1:"), nullptr);

    // The arrays still hold three points, but uin decides: one point and the two labels make four
    // keys.
    v.excitation.uin = 0;
    excitation = section(read_sections(reports::ct_report_ini(v)), "Excitation");
    EXPECT_EQ(excitation.keys.size(), 4u);
}

// The count comes first, then the points in pairs, so keys 3 and 4 are point 1 and key 5 opens the
// eight user pairs.
TEST(CtReport, ErrorCurvesEndWithTheirUserPointsAndUnsetCountsAreBlankWithPointZero) {
    auto v = sample_ct();
    auto sections = read_sections(reports::ct_report_ini(v));
    const auto& ten = section(sections, "10%Data");
    EXPECT_EQ(ten.keys[0], (std::pair<std::string, std::string>{"ww2", "1"}));
    EXPECT_EQ(ten.keys[3], (std::pair<std::string, std::string>{"m10_1", "10.00"}));
    EXPECT_EQ(ten.keys[4], (std::pair<std::string, std::string>{"l10_1", "3.25"}));
    EXPECT_EQ(ten.keys[5].first, "m10_user_0");
    EXPECT_EQ(ten.keys.back().first, "l10_user_7");
    EXPECT_EQ(section(sections, "User Data").at(" 0_V"), "20000.00");
    EXPECT_EQ(section(sections, "User Data").at(" 0_A"), "0.200000");

    // Before the first evaluation (no curve arrays) and after a clearing (the count 0): point 0
    // as the window's arrays hold it, 0, in both curves.
    for (const std::optional<int> count : {std::optional<int>(), std::optional<int>(0)}) {
        // Empties the arrays as well, so the writer must supply point 0 itself instead of reading
        // it.
        v.curves = {};
        v.curves.last10 = v.curves.last5 = count;
        sections = read_sections(reports::ct_report_ini(v));
        // An unset count is written blank and a count of 0 as "0", yet both leave 1 count, 2 point
        // and 16 user keys.
        const std::string count_text = count ? "0" : "";
        EXPECT_EQ(section(sections, "Flag").at("ww2:"), count_text);
        for (const auto& [name, m, zl] :
             {std::tuple{"10%Data", "m10_0", "l10_0"}, std::tuple{"5%Data", "m5_0", "l5_0"}}) {
            const auto& curve = section(sections, name);
            EXPECT_EQ(curve.keys.size(), 1u + 2u + 16u) << name;
            EXPECT_EQ(curve.keys[0].second, count_text) << name;
            EXPECT_EQ(curve.keys[1], (std::pair<std::string, std::string>{m, "0.00"})) << name;
            EXPECT_EQ(curve.keys[2], (std::pair<std::string, std::string>{zl, "0.00"})) << name;
        }
    }
}

TEST(CtReport, AssessmentOnlyWhenChosen) {
    auto v = sample_ct();
    auto assess = section(read_sections(reports::ct_report_ini(v)), "Assess");
    EXPECT_EQ(assess.at("AssessFlag"), "1");
    EXPECT_EQ(assess.at("CT Assess"), "Failed  (ALF  Ts)");
    // The assessment text is still set, but with the flag 0 its key is not written at all.
    v.assess = 0;
    assess = section(read_sections(reports::ct_report_ini(v)), "Assess");
    ASSERT_EQ(assess.keys.size(), 1u);
    EXPECT_EQ(assess.at("AssessFlag"), "0");
}

// 32 characters of two bytes each take 128 hexadecimal digits, so "TAIL1234" is dropped. The
// device name is plain text and is cut at 128 characters.
TEST(CtReport, LongFreeTextKeepsItsFirst32CharactersAndLongValuesTheirFirst128) {
    auto v = sample_ct();
    v.info.report_name = std::string(32, 'N') + "TAIL1234";
    v.info.device = std::string(200, 'd');
    const auto info = section(read_sections(reports::ct_report_ini(v)), "Zemtrax Report");
    EXPECT_EQ(info.at("Report:").size(), 128u);
    EXPECT_EQ(info.at("Report:").substr(0, 8), "4E004E00");
    EXPECT_EQ(info.at("Test1:"), std::string(128, 'd'));
}

TEST(CtReport, TextsAreStoredInGbk) {
    auto v = sample_ct();
    v.info.version = "版本6";
    const std::string ini = reports::ct_report_ini(v);
    // The literal is split before the 6, which would otherwise be read as part of the hexadecimal
    // escape \xBE.
    EXPECT_NE(ini.find("Version:=\xB0\xE6\xB1\xBE"
                       "6\r\n"),
              std::string::npos);
}

}  // namespace
