// The data sheet of the CT report workbook, filled from plain values.

#include "reports/ct_data_sheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "sheets/range.h"
#include "sheets/workbook.h"
#include "tests/report_pages/sample_test_values.h"
#include "vb/error.h"

namespace {

using namespace sheets;

// The sample CT of the report tests, with the values these tests probe: curve and user points
// exact in single precision at the limits of the decimals, short error curves, blanks around the
// grid texts, and a text and a number in the evaluation's tables.
reports::CtReportValues sample() {
    reports::CtReportValues v = report_samples::ct_values("P", "5P");
    v.results.knee_volts = "850.3";
    v.results.knee_amps = "0.125";
    v.excitation.uin = 2;
    v.excitation.urms = {1.5f, 1500.0625f, 15000.0625f};
    v.excitation.irms = {0.001f, 0.01f, 0.1f};
    v.excitation.ipeak = {0.0015f, 0.015f, 0.15f};
    v.exc_remanence = {0.5f, 0.25f, 0.125f};
    v.exc_inductance = {10, 20, 30};
    v.user.volts[0] = 1500.0625f;
    v.user.volts[1] = 15000.0625f;
    v.user.volts[2] = 500.0625f;
    v.curves.last10 = 1;
    v.curves.m10 = {20, 10};
    v.curves.zl10 = {0.5f, 1.25f};
    v.curves.last5 = 0;
    v.curves.m5 = {30};
    v.curves.zl5 = {0.25f};
    v.ratio_grid[0] = {" VA ", "COSΦ", "1%", "5%", "20%", "100%", "120%"};
    v.ratio_grid[1] = {"10", "0.8", "", " -0.12 ", "", "0.05", ""};
    v.raw.step_levels = {1.5f, 0.1f};
    v.raw.rated_burden_emf[0] = std::string("text");
    v.raw.rated_burden_emf[1] = 2.0;
    return v;
}

class CtDataSheet : public ::testing::Test {
  protected:
    Workbook book;
    Worksheet& sheet = book.add_sheet("Sheet1");
    std::string text(const char* cell) { return sheet.range(cell).text(); }
    void fill(const reports::CtReportValues& v) { reports::fill_ct_data_sheet(v, sheet); }
};

TEST_F(CtDataSheet, HeaderWithEmptyNamesGivesABlank) {
    auto v = sample();
    v.info.report_name = v.info.ct_serial = v.info.ct_model = "";
    sheet.range("C6").set_value("template's version");
    sheet.range("E4").set_value("old");
    fill(v);
    EXPECT_EQ(text("C2"), " ");
    EXPECT_EQ(text("C4"), " ");
    EXPECT_EQ(text("C5"), " ");
    EXPECT_EQ(text("C3"), "2026-12-12    10:20:30");
    EXPECT_EQ(text("C6"), "template's version");  // no version line: left alone
    EXPECT_EQ(text("E4"), "");                    // no device identity: cleared
    EXPECT_EQ(text("C32"), "1S1   1S2");
    EXPECT_EQ(text("C17"), "5P");
}

// Names and serial numbers stay text as typed, also when they look like numbers; the settings
// and results beside them still become numbers where they are numbers.
TEST_F(CtDataSheet, IdentifiersStayTextAsTyped) {
    auto v = sample();
    v.info.report_name = "007";
    v.info.ct_serial = "0042";
    v.info.ct_model = "1.50";
    v.info.version = "2.10";
    v.info.device = "0815";
    v.info.device_sn = "1E5";
    v.settings.primary = "600";
    fill(v);
    const std::pair<const char*, const char*> identifiers[] = {{"C2", "007"},  {"C4", "0042"},
                                                               {"C5", "1.50"}, {"C6", "2.10"},
                                                               {"E4", "0815"}, {"E5", "1E5"}};
    for (const auto& [cell, typed] : identifiers) {
        const CellValue value = sheet.range(cell).value();
        ASSERT_TRUE(std::holds_alternative<std::string>(value)) << cell;
        EXPECT_EQ(std::get<std::string>(value), typed) << cell;
    }
    EXPECT_EQ(sheet.range("C10").value(), CellValue(600.0));
}

TEST_F(CtDataSheet, KneeCellsWithAndWithoutAKnee) {
    struct Case {
        const char* voltage;
        const char* current;
        const char* standard;
        const char* c36;
        const char* d36;
        const char* c37;
    };
    const Case cases[] = {
        {"850.3", "0.125", "IEC 61869-2", "850.3 Urms", "850.3", "0.125 Arms"},
        {"无拐点", "无拐点", "IEC 61869-2", "无拐点", "无拐点", "无拐点"},
        {" ", " ", "IEC 61869-2", "无拐点", " ", "无拐点"},
        {"850.3", "0.125", "60044-6", "850.3 Urms", "850.3", "0.125 Apeak"},
    };
    for (const auto& c : cases) {
        auto v = sample();
        v.results.knee_volts = c.voltage;
        v.results.knee_amps = c.current;
        v.excitation.peak_current = std::string_view(c.standard) == "60044-6";
        fill(v);
        EXPECT_EQ(text("C36"), c.c36) << c.voltage;
        EXPECT_EQ(text("D36"), c.d36) << c.voltage;
        EXPECT_EQ(text("C37"), c.c37) << c.voltage;
    }
}

TEST_F(CtDataSheet, StandardSixtyFourSwapsTheCurrentColumns) {
    auto v = sample();
    v.excitation.peak_current = true;
    fill(v);
    EXPECT_EQ(text("B68"), "IpeakA)");
    EXPECT_EQ(text("D68"), "Irms(A)");
    EXPECT_EQ(text("B70"), "0.015");  // peak current, "#####0.000000" read back as a number
    EXPECT_EQ(text("D70"), "0.01");
    v.excitation.peak_current = false;
    fill(v);
    EXPECT_EQ(text("B68"), "Irms(A)");
    EXPECT_EQ(text("D68"), "Ipeak(A)");
    EXPECT_EQ(text("B70"), "0.01");
}

TEST_F(CtDataSheet, VoltagesTakeTheirDecimalsByMagnitude) {
    EXPECT_STREQ(reports::voltage_pattern(500), "#####0.0000");
    EXPECT_STREQ(reports::voltage_pattern(1000), "#####0.0000");
    EXPECT_STREQ(reports::voltage_pattern(1500), "#####0.000");
    EXPECT_STREQ(reports::voltage_pattern(10000), "#####0.000");
    EXPECT_STREQ(reports::voltage_pattern(15000), "#####0.00");
    fill(sample());
    // Exact in single precision, so the rounding shows the number of decimals.
    EXPECT_EQ(text("C111"), "1500.063");
    EXPECT_EQ(text("C112"), "15000.06");
    EXPECT_EQ(text("C113"), "500.0625");
    EXPECT_EQ(text("C70"), "1500.063");
    EXPECT_EQ(text("C71"), "15000.06");
    EXPECT_EQ(text("C114"), "0");  // no user point: the zero the cleared arrays hold
}

TEST_F(CtDataSheet, CurveRowsFollowTheLastIndex) {
    auto v = sample();
    v.excitation.uin = 0;
    fill(v);
    EXPECT_EQ(text("C69"), "1.5");
    EXPECT_EQ(text("C70"), "");
    EXPECT_EQ(text("E69"), "0.5");
    EXPECT_EQ(text("B125"), "20");
    EXPECT_EQ(text("C126"), "1.25");
    EXPECT_EQ(text("B127"), "");
    EXPECT_EQ(text("C124"), "ZL( )");
    EXPECT_EQ(text("G124"), "ZL(Ω)");
    EXPECT_EQ(text("F125"), "30");
    EXPECT_EQ(text("H132"), "0");  // eight user rows always
}

// Row 125 holds point 0 of both curves also before the first evaluation (no arrays, no count)
// and after a clearing (count 0, no arrays): the zero the window's arrays hold.
TEST_F(CtDataSheet, PointZeroOfACurveNeverComputedIsWrittenAsZero) {
    for (const std::optional<int> count : {std::optional<int>(), std::optional<int>(0)}) {
        auto v = sample();
        v.curves = {};
        v.curves.last10 = v.curves.last5 = count;
        Workbook fresh_book;
        Worksheet& fresh = fresh_book.add_sheet("Sheet1");
        reports::fill_ct_data_sheet(v, fresh);
        for (const char* cell : {"B125", "C125", "F125", "G125"}) {
            EXPECT_EQ(fresh.range(cell).text(), "0") << cell << " " << count.has_value();
        }
        EXPECT_EQ(fresh.range("B126").text(), "");
        EXPECT_EQ(fresh.range("F126").text(), "");
    }
}

TEST_F(CtDataSheet, GridsAreTrimmedAndRawDataAreNumbers) {
    fill(sample());
    EXPECT_EQ(text("B56"), "VA");
    EXPECT_EQ(text("D56"), "1%");
    EXPECT_EQ(text("E57"), "-0.12");
    EXPECT_EQ(text("D57"), "");
    EXPECT_EQ(sheet.range("G501").value(), CellValue(1.5));
    EXPECT_EQ(sheet.range("C511").value(), CellValue(static_cast<double>(0.1f)));
    EXPECT_EQ(text("H511"), "text");
    EXPECT_EQ(text("H512"), "2");
    EXPECT_EQ(text("I502"), "ksbbdyyici ");
    EXPECT_EQ(text("J502"), "");
}

TEST_F(CtDataSheet, ProgressStepComesAfterTheRawDataAndRow61) {
    bool called = false;
    reports::fill_ct_data_sheet(sample(), sheet, [&] {
        called = true;
        EXPECT_EQ(text("B61"), "角差(分) (额定电流%)");
        EXPECT_EQ(text("N520"), "0");
        EXPECT_EQ(text("B55"), "");
    });
    EXPECT_TRUE(called);
}

TEST_F(CtDataSheet, AnIndexBeyondItsArrayWritesNothing) {
    for (auto breaks :
         {+[](reports::CtReportValues& v) { v.excitation.uin = 35; },
          +[](reports::CtReportValues& v) { v.excitation.uin = 3; },  // past the values given
          +[](reports::CtReportValues& v) { v.curves.last10 = 106; },
          +[](reports::CtReportValues& v) { v.curves.last5 = 1; }}) {
        auto v = sample();
        breaks(v);
        try {
            fill(v);
            ADD_FAILURE() << "no error";
        } catch (const vb::RuntimeError& e) {
            EXPECT_EQ(e.number(), vb::kSubscriptOutOfRange);
        }
        EXPECT_TRUE(sheet.rows().empty());
    }
}

}  // namespace
