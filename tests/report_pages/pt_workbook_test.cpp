// The PT report workbook: data-sheet cells, blocks by model, the chart, the name and failures.

#include "reports/pages/pt_workbook.h"

#include <filesystem>

#include "reports/report_names.h"
#include "sheets/error.h"
#include "tests/report_pages/page_fixture.h"
#include "vb/error.h"

namespace {

using namespace reports;

// Each test starts from a newly opened template and its own sample values, which it changes before
// running one of three levels. The lowest only fills the data sheet in memory, the next also
// builds the report sheet from the filled workbook, and the highest runs the whole job from
// template path to written file. The report's chart reads its points from the data sheet, so the
// tests fill that sheet before they build the page.
class PtWorkbook : public report_pages_test::TemplateBook {
  protected:
    PtReportValues v = report_samples::pt_values();
};

TEST_F(PtWorkbook, DataSheetCells) {
    // Empty texts are written as a single blank, so C232 and C246 below are expected to read " "
    // and not "".
    v.pt_serial = "";
    v.ratio = "";
    // Point i goes to row 251 + i, so these three land in B251 to B253. They lie on both sides of
    // 10000, and 10000.5 is exact in a float, so no rounding noise reaches the text.
    v.excitation.urms[0] = 10000.5f;
    v.excitation.urms[1] = 10000;
    v.excitation.urms[2] = 1000;
    fill_pt_data_sheet(v, data);
    const std::pair<const char*, const char*> cells[] = {
        {"B230", "报告: "},    {"C230", "N"},
        {"B231", "试验时间:"}, {"C231", "2026-12-12  11:00:00"},
        {"B232", "PT 序号:"},  {"C232", " "},
        {"B233", "PT 类型:"},  {"C233", "JDZX9-10"},
        {"B236", "参数设置"},  {"B237", "额定一次电压(KV):"},
        {"C237", "35"},        {"B238", "一次:"},
        {"C238", "A-N"},       {"B239", "额定二次电压:"},
        {"C239", "100/√3"},    {"B240", "二次:"},
        {"C240", "a-n"},       {"B241", "频率 :"},
        {"C241", "50Hz"},      {"B242", "二次绕组:"},
        {"C242", "1"},         {"B245", "试验数据"},
        {"B246", "变比:"},     {"C246", " "},
        {"B247", "极性:"},     {"C247", "减极性"},
        {"B248", "变比误差:"}, {"C248", "0.034"},
        {"C249", "0.2188 Ω"},  {"B251", "10000.5"},  // two decimals above 10000, as a number
        {"B252", "10000"},     {"B253", "1000"},
    };
    for (const auto& [cell, text] : cells) EXPECT_EQ(data.range(cell).text(), text) << cell;
    EXPECT_EQ(data.range("B249").text(), "二次绕组电阻:") << "the template's label stays";
    EXPECT_EQ(data.range("B229").text(), "") << "written only with the chart";
    // The highest point's rms current, 0.2994619... A, with six decimals and kept as a number.
    EXPECT_EQ(data.range("C251").value(), sheets::CellValue(0.299462));
    // The points fill the twenty rows 251 to 270 and the row after them stays empty. The chart's
    // series name the same rows, so a change in the number of points has to be made in both
    // places.
    EXPECT_FALSE(data.range("B270").text().empty());
    EXPECT_TRUE(data.range("B271").text().empty());
}

TEST_F(PtWorkbook, PeakCurrentsUnderTheOldStandard) {
    // The sample's 0.2994619 A becomes 0.2994619 * 1.6 = 0.479139 at six decimals, in the same
    // cell that otherwise holds the rms current.
    v.excitation.peak_current = true;
    fill_pt_data_sheet(v, data);
    EXPECT_EQ(data.range("C251").text(), "0.479139");  // 1.6 times the rms current
}

TEST_F(PtWorkbook, BlocksAndChartByModel) {
    struct Case {
        int yjbm;
        const char* result_row;  // null: none
        bool excitation;
    };
    // Model 3 gets a result row across the full width and the excitation part, model 5 a short
    // result row alone, model 6 the excitation part alone.
    const Case cases[] = {{3, "A268:x268", true}, {5, "A268:L268", false}, {6, nullptr, true}};
    for (const Case& c : cases) {
        // Building changes the workbook's sheets, so each case opens its own. The fixture's book
        // stays as the template had it, and block_at takes the expected cells from its Sheet2.
        auto fresh = sheets::open_xlsx(report_pages_test::template_path());
        v.yjbm = c.yjbm;
        fill_pt_data_sheet(v, fresh->sheet("Sheet1"));
        build_pt_report_sheet(v, *fresh);
        sheets::Worksheet& page = fresh->sheet("Report");
        EXPECT_EQ(fresh->index_of(page), 0u);
        // The header's nine rows fill rows 1 to 9, which puts the result row at 10 and the
        // excitation block at 11.
        EXPECT_TRUE(block_at(page, "A241:x249", 1));
        EXPECT_TRUE(block_at(page, "A81:x82", 48));
        if (c.result_row) {
            EXPECT_TRUE(block_at(page, c.result_row, 10)) << c.yjbm;
        } else {
            // A missing result row leaves a gap: the excitation block still starts at row 11 and
            // does not move up.
            EXPECT_EQ(page.rows().count(10), 0u);
        }
        if (c.yjbm == 5) {
            // Column 13 is M, the first one past L, where a full-width row would have put a cell.
            EXPECT_EQ(page.find({10, 13}), nullptr) << "short row: A to L";
        }
        // block_at returns false when the block's first filled cell has no equal at that row, so
        // this one line checks both presence and absence.
        EXPECT_EQ(block_at(page, "A250:x262", 11), c.excitation);
        // This has to stop the test on failure, because the chart at index 0 is read further down.
        ASSERT_EQ(page.charts().size(), c.excitation ? 1u : 0u);
        for (const char* hidden : {"Sheet1", "Sheet2", "Sheet4"})
            EXPECT_FALSE(fresh->sheet(hidden).visible());
        EXPECT_EQ(page.selection(), sheets::range_or_fail("A5"));
        EXPECT_EQ(fresh->format(page.find({5, 19})->format).number_format, "yyyy-m-d h:mm");
        if (!c.excitation) continue;
        const sheets::Chart& chart = page.charts()[0];
        // The chart starts exactly at the corner of B26, below the excitation block's last row,
        // 23, and may reach no further than row 48, where the footer starts.
        EXPECT_EQ(chart.anchor.from, (sheets::AnchorPoint{26, 2, 0, 0}));
        EXPECT_LE(chart.anchor.to.row, 48);
        EXPECT_EQ(range_of(chart.series.at(0).x_values), "C251:C270");
        EXPECT_EQ(range_of(chart.series.at(0).values), "B251:B270");
        EXPECT_EQ(chart.series[0].name, "励磁曲线");
        EXPECT_EQ(chart.category_axis.scale, sheets::ScaleType::Logarithmic);
    }
}

// The name is "PT__", the report name, "_" and the second argument. With an empty report name the
// underscores meet, which gives the three in "PT___0.xlsx".
TEST(PtWorkbookName, TwoUnderscoresAfterPt) {
    EXPECT_EQ(pt_workbook_file_name("N", "3"), "PT__N_3.xlsx");
    EXPECT_EQ(pt_workbook_file_name("", "0"), "PT___0.xlsx");
}

// Names, serial numbers and the winding stay text as typed, in the written file too.
TEST_F(PtWorkbook, IdentifiersStayTextAsTyped) {
    // Each of these would change if it were stored as a number: "007" would become 7 and "1.50"
    // would become 1.5.
    v.report_name = "007";
    v.pt_serial = "0042";
    v.pt_model = "1.50";
    v.winding = "01";
    const std::string path = (folder / pt_workbook_file_name("007", "3")).string();
    write_pt_workbook(v, report_pages_test::template_path(), path);
    auto file = sheets::open_xlsx(path);
    const sheets::Worksheet& written_data = file->sheet("Sheet1");
    const std::pair<const char*, const char*> identifiers[] = {
        {"C230", "007"}, {"C232", "0042"}, {"C233", "1.50"}, {"C242", "01"}};
    for (const auto& [cell, typed] : identifiers) {
        const sheets::Cell* c = written_data.find(sheets::range_or_fail(cell).top_left());
        ASSERT_NE(c, nullptr) << cell;
        // This compares the stored value and not its displayed text, so a number formatted to look
        // like the typed text would still fail.
        EXPECT_EQ(c->value, sheets::CellValue(std::string(typed))) << cell;
    }
}

TEST_F(PtWorkbook, WritesTheFileAndLeavesTheTemplateAsItWas) {
    // The time is taken before the build, so any write to the template during the build would show
    // in the last check.
    const auto before = std::filesystem::last_write_time(report_pages_test::template_path());
    const std::string path = (folder / pt_workbook_file_name("N", "3")).string();
    int opened = 0;
    write_pt_workbook(v, report_pages_test::template_path(), path, [&] { ++opened; });
    EXPECT_EQ(opened, 1);
    auto file = sheets::open_xlsx(path);
    EXPECT_EQ(file->sheet_at(0).name(), "Report");
    EXPECT_EQ(file->sheet("Report").charts().size(), 1u);
    EXPECT_EQ(std::filesystem::last_write_time(report_pages_test::template_path()), before);
}

// A failure names its stage, as the CT build's does: the template that cannot be opened, the
// build (with its run-time error), the copy that cannot be written.
TEST_F(PtWorkbook, AFailedBuildWritesNothingAndNamesItsStage) {
    const std::string path = (folder / "PT__N_3.xlsx").string();
    // Returns the stage carried by the WorkbookError, or nothing when the build succeeds, so an
    // unexpected success fails the comparison. The number is set only on a failure, and an
    // exception of another type passes through and fails the test.
    const auto stage_of = [&](const std::string& template_path, const std::string& to,
                              int& number) -> std::optional<WorkbookStage> {
        try {
            write_pt_workbook(v, template_path, to);
        } catch (const WorkbookError& e) {
            number = e.number();
            return e.stage();
        }
        return std::nullopt;
    };
    int number = -1;
    EXPECT_EQ(stage_of((folder / "missing.xlsx").string(), path, number),
              WorkbookStage::OpenTemplate);
    std::filesystem::create_directories(folder / "taken.xlsx");  // a folder where the copy goes
    EXPECT_EQ(
        stage_of(report_pages_test::template_path(), (folder / "taken.xlsx").string(), number),
        WorkbookStage::Save);
    // The data is read only after the template has opened, so this failure belongs to the build
    // stage and carries the run-time error number checked below.
    v.excitation.uin = 35;  // beyond the excitation arrays
    EXPECT_EQ(stage_of(report_pages_test::template_path(), path, number), WorkbookStage::Build);
    EXPECT_EQ(number, vb::kSubscriptOutOfRange);
    // Both the missing template and the failed build were given this path, so neither may have
    // left a file there.
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
