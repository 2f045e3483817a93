// The error curves a report takes from the window before any evaluation and after the
// clearing of every test's data: point 0 of both curves stands in the report file and on the
// workbook's data sheet, as the window's arrays hold it.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "reports/ct_data_sheet.h"
#include "reports/ct_report.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "tests/reports/report_ini_reader.h"
#include "tests/support/program/program_harness.h"

namespace reports_test {
namespace {

using ErrorCurvePointsTest = test_support::ProgramHarness;

TEST_F(ErrorCurvePointsTest, PointZeroStandsInTheReportBeforeAnyEvaluationAndAfterAClearing) {
    app::Form1& f = page(0);
    for (const char* moment : {"before any evaluation", "after a clearing"}) {
        SCOPED_TRACE(moment);
        if (std::string(moment) == "after a clearing") f.Command6_Click();
        const reports::CtReportValues values = f.ct_report_values();
        const std::vector<Section> sections = read_sections(reports::ct_report_ini(values));
        for (const auto& [name, m, zl] :
             {std::tuple{"10%Data", "m10_0", "l10_0"}, std::tuple{"5%Data", "m5_0", "l5_0"}}) {
            const Section* curve = nullptr;
            for (const Section& s : sections) {
                if (s.name == name) curve = &s;
            }
            ASSERT_NE(curve, nullptr) << name;
            EXPECT_EQ(curve->keys.size(), 1u + 2u + 16u) << name;
            EXPECT_EQ(curve->at(m), "0.00") << name;
            EXPECT_EQ(curve->at(zl), "0.00") << name;
        }
        sheets::Workbook book;
        sheets::Worksheet& sheet = book.add_sheet("Sheet1");
        reports::fill_ct_data_sheet(values, sheet);
        for (const char* cell : {"B125", "C125", "F125", "G125"}) {
            EXPECT_EQ(sheet.range(cell).text(), "0") << cell;
        }
    }
}

}  // namespace
}  // namespace reports_test
