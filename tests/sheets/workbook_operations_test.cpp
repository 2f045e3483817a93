// The operations the workbook builders call, on the model alone.

#include <gtest/gtest.h>

#include "sheets/error.h"
#include "sheets/palette.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace {

using namespace sheets;

class WorkbookOperations : public ::testing::Test {
  protected:
    Workbook book;
    Worksheet& data = book.add_sheet("Sheet1");
    Worksheet& library = book.add_sheet("Sheet2");
    Worksheet& report = book.add_sheet("Sheet3");
    Worksheet& summary = book.add_sheet("Sheet4");

    Chart& chart_at(Worksheet& sheet, const char* cell, double width = 100, double height = 50) {
        Range at = sheet.range(cell);
        Chart& chart = sheet.add_chart(at.left(), at.top(), width, height);
        Series& s = chart.new_series();
        s.values.ref = SheetRange{data.id(), range_or_fail("C69:C70")};
        return chart;
    }
};

TEST_F(WorkbookOperations, NumericTextIsStoredAsANumberAndReadBackAsText) {
    data.range("C17").set_value("1");
    EXPECT_EQ(data.range("C17").value(), CellValue(1.0));
    EXPECT_EQ(data.range("c17").text(), "1");
    data.range("C17").set_value("0.5S");
    EXPECT_EQ(data.range("C17").text(), "0.5S");
    data.range("C2").set_value(" ");
    EXPECT_EQ(data.range("C2").text(), " ");
    data.range("C2").set_value("");
    EXPECT_EQ(data.find({2, 3}), nullptr);  // emptied, not kept as an empty text
}

TEST_F(WorkbookOperations, SheetsByNameIgnoreLetterCaseAndAMissingOneFails) {
    EXPECT_EQ(&book.sheet("sheet3"), &report);
    EXPECT_THROW(book.sheet("Report"), Error);
    try {
        book.sheet("Report");
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kSheetErrorNumber);
        EXPECT_NE(std::string(e.what()).find("Report"), std::string::npos);
    }
}

TEST_F(WorkbookOperations, BlockCopyBringsValuesFormulasFormatsAndMerges) {
    library.range("A52").set_value("试验结果");
    library.range("A52:X52").merge();
    library.range("A52:X52").set_interior_color_index(14);
    library.range("C53").set_formula("=Sheet1!$C$36&\"\"");
    library.range("D53").set_formula("=C53");  // relative: moves with the block
    library.range("E53").set_value(7);
    library.range("E53").set_number_format("0.00");
    library.range("Z52").set_value("outside");
    data.range("C36").set_value("850.3 Urms");
    // What stood in the destination is replaced, also where the block is empty.
    report.range("B20").set_value("old");
    report.range("A21:C21").merge();

    library.range("A52:x53").copy_to(report.range("a20"));

    EXPECT_EQ(report.range("A20").text(), "试验结果");
    EXPECT_EQ(report.range("B20").text(), "");
    EXPECT_EQ(report.range("C21").formula(), "=Sheet1!$C$36&\"\"");
    EXPECT_EQ(report.range("C21").text(), "850.3 Urms");
    EXPECT_EQ(report.range("D21").formula(), "=C21");
    EXPECT_EQ(book.format(report.find({21, 5})->format).number_format, "0.00");
    EXPECT_EQ(book.format(report.find({20, 24})->format).fill, color_index_rgb(14));
    ASSERT_EQ(report.merges().size(), 1u);
    EXPECT_EQ(report.merges()[0], range_or_fail("A20:X20"));
    EXPECT_EQ(report.find({20, 26}), nullptr);
    // The block library is unchanged.
    EXPECT_EQ(library.range("D53").formula(), "=C53");
}

TEST_F(WorkbookOperations, BlockCopyBringsThePicturesThatStartInIt) {
    Picture picture{"Group 34", "png", {}, {{98, 20, 0, 0}, {104, 24, 0, 0}}};
    library.add_picture(picture);
    picture.name = "elsewhere";
    picture.anchor = {{5, 1, 0, 0}, {6, 2, 0, 0}};
    library.add_picture(picture);
    library.range("b97:x113").copy_to(report.range("b101"));
    ASSERT_EQ(report.pictures().size(), 1u);
    EXPECT_EQ(report.pictures()[0].name, "Group 34");
    EXPECT_EQ(report.pictures()[0].anchor.from, (AnchorPoint{102, 20, 0, 0}));
    report.delete_shape("group 34");
    EXPECT_TRUE(report.pictures().empty());
    EXPECT_THROW(report.delete_shape("Group 16"), Error);
}

TEST_F(WorkbookOperations, DeletedRowsMoveCellsMergesAndChartsUp) {
    report.range("A10").set_value("above");
    report.range("A150").set_value("deleted");
    report.range("A301").set_value("below");
    report.range("A302:D302").merge();
    report.range("A140:B160").merge();  // reaches into the deleted rows: keeps its rows above them
    report.range("A200:B201").merge();  // wholly deleted
    report.set_row_height(305, 40);
    chart_at(report, "B20");
    chart_at(report, "B181");  // wholly in the deleted rows
    chart_at(report, "B310");  // below
    report.range("150:300").delete_rows();

    EXPECT_EQ(report.range("A10").text(), "above");
    EXPECT_EQ(report.range("A150").text(), "below");
    EXPECT_EQ(report.range("A301").text(), "");
    EXPECT_DOUBLE_EQ(report.row_height(154), 40);
    std::vector<RangeAddress> merges = report.merges();
    EXPECT_EQ(merges,
              (std::vector<RangeAddress>{range_or_fail("A151:D151"), range_or_fail("A140:B149")}));
    ASSERT_EQ(report.charts().size(), 2u);
    EXPECT_EQ(report.charts()[0].anchor.from.row, 20);
    EXPECT_EQ(report.charts()[1].anchor.from.row, 310 - 151);
}

TEST_F(WorkbookOperations, AChartStartingInDeletedRowsButReachingBelowMovesToTheirPlace) {
    Chart& chart = chart_at(report, "B295", 100, 200);  // rows 295 to about 308
    int bottom = chart.anchor.to.row;
    report.range("150:300").delete_rows();
    ASSERT_EQ(report.charts().size(), 1u);
    EXPECT_EQ(report.charts()[0].anchor.from, (AnchorPoint{150, 2, 0, 0}));
    EXPECT_EQ(report.charts()[0].anchor.to.row, bottom - 151);
}

TEST_F(WorkbookOperations, SheetCopyIsNamedLikeTheSpreadsheetAndKeepsItsCharts) {
    report.range("A1").set_value("page");
    report.range("A1:C1").merge();
    Chart& own = chart_at(report, "B56");
    own.series[0].x_values.ref = SheetRange{report.id(), range_or_fail("A1:A2")};

    Worksheet& copy = book.copy_sheet_after(report, summary);
    EXPECT_EQ(copy.name(), "Sheet3 (2)");
    EXPECT_EQ(book.index_of(copy), 4u);
    EXPECT_EQ(copy.range("A1").text(), "page");
    EXPECT_EQ(copy.merges(), report.merges());
    ASSERT_EQ(copy.charts().size(), 1u);
    EXPECT_EQ(copy.charts()[0].series[0].values.ref->sheet_id, data.id());
    EXPECT_EQ(copy.charts()[0].series[0].x_values.ref->sheet_id, copy.id());  // its own cells
    EXPECT_EQ(book.copy_sheet_after(report, summary).name(), "Sheet3 (3)");

    // Deleting rows of the original leaves the copy whole.
    report.range("50:300").delete_rows();
    EXPECT_TRUE(report.charts().empty());
    EXPECT_EQ(copy.charts().size(), 1u);
}

TEST_F(WorkbookOperations, RenameHideMoveAndActivate) {
    report.set_name("Report");
    EXPECT_EQ(&book.sheet("REPORT"), &report);
    EXPECT_THROW(summary.set_name("report"), Error);
    EXPECT_THROW(summary.set_name("a:b"), Error);
    EXPECT_THROW(summary.set_name(std::string(32, 'x')), Error);

    data.activate();
    data.set_visible(false);  // the active sheet hidden: the next visible one is active
    EXPECT_EQ(&book.active_sheet(), &library);
    library.set_visible(false);
    summary.set_visible(false);
    EXPECT_THROW(report.set_visible(false), Error);  // the last visible sheet
    EXPECT_THROW(data.activate(), Error);

    book.move_sheet(report, 0);
    EXPECT_EQ(&book.sheet_at(0), &report);
    EXPECT_EQ(&book.active_sheet(), &report);
    report.range("a14").select();
    EXPECT_EQ(report.selection(), range_or_fail("A14"));
}

TEST_F(WorkbookOperations, ColumnWidthsRowHeightsAndPositionsInPoints) {
    EXPECT_DOUBLE_EQ(report.range("B1").left(), 48);  // 64 pixels
    EXPECT_DOUBLE_EQ(report.range("B1").height(), 15);
    report.range("A:A").set_column_width(3);
    EXPECT_DOUBLE_EQ(report.range("B1").left(), 19.5);
    report.set_row_height(2, 30);
    EXPECT_DOUBLE_EQ(report.range("A3").top(), 45);

    // A chart placed over 22 default columns shrinks with them, as embedded charts do.
    Chart& chart = chart_at(report, "B56", 22 * 48, 14 * 15);
    report.set_all_column_widths(3);
    EXPECT_DOUBLE_EQ(report.left_of(chart.anchor.to) - report.left_of(chart.anchor.from),
                     22 * 19.5);
    EXPECT_DOUBLE_EQ(report.range("A1").width(), 19.5);
}

TEST_F(WorkbookOperations, MergeKeepsTheTopLeftValueAndColourIndexesAreChecked) {
    report.range("G6").set_value("通过");
    report.range("H6").set_value("x");
    report.range("G6:X6").merge();
    EXPECT_EQ(report.range("G6").text(), "通过");
    EXPECT_EQ(report.range("H6").text(), "");
    EXPECT_EQ(report.merge_area({6, 10})->first_col, 7);
    EXPECT_THROW(report.range("G6").set_interior_color_index(57), Error);
    EXPECT_THROW(report.range("G6").set_interior_color_index(0), Error);
}

TEST_F(WorkbookOperations, ChartSeriesAreNumberedFromOneAndSettingsAreTheSpreadsheetValues) {
    Chart& chart = chart_at(report, "B56");
    EXPECT_NO_THROW(chart.series_at(1));
    EXPECT_THROW(chart.series_at(2), Error);
    chart.type = chart_type_from(72);
    EXPECT_EQ(chart.type, ChartType::XYScatterSmooth);
    EXPECT_EQ(line_weight_from(-4138), LineWeight::Medium);
    EXPECT_EQ(line_style_from(-4118), LineStyle::Dot);
    EXPECT_EQ(marker_style_from(2), MarkerStyle::Diamond);
    EXPECT_THROW(chart_type_from(51), Error);
    EXPECT_EQ(series_name_text("=\"曲线\""), "曲线");
    EXPECT_EQ(series_name_text("+5P"), "+5P");
}

TEST_F(WorkbookOperations, OversizedWritesAreRefused) {
    EXPECT_THROW(report.range("1:100").set_value("x"), Error);
    EXPECT_THROW(report.cells(0, 1), Error);
    EXPECT_THROW(library.range("A1:B2").copy_to(report.range("XFD1")), Error);
}

}  // namespace
