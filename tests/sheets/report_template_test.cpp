// The committed report template: what the report builders rely on being there.

#include "resources/template/report_template.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "sheets/range.h"
#include "sheets/xlsx_reader.h"

namespace {

using namespace sheets;

class ReportTemplate : public ::testing::Test {
  protected:
    std::unique_ptr<Workbook> book = open_xlsx(std::getenv("ZEM_TEMPLATE"));
    Worksheet& data = book->sheet("Sheet1");
    Worksheet& library = book->sheet("Sheet2");

    static bool has_cells(const Worksheet& sheet, const RangeAddress& area) {
        for (auto row = sheet.rows().lower_bound(area.first_row);
             row != sheet.rows().end() && row->first <= area.last_row; ++row) {
            for (const auto& [col, cell] : row->second) {
                if (col >= area.first_col && col <= area.last_col) return true;
            }
        }
        return false;
    }
    double number(const char* cell) {
        auto v = data.range(cell).value();
        EXPECT_TRUE(std::holds_alternative<double>(v)) << cell;
        return std::holds_alternative<double>(v) ? std::get<double>(v) : 0;
    }
};

TEST_F(ReportTemplate, IsTheWorkbookItsAuthorWrites) {
    Workbook fresh;
    report_template::build(fresh);
    ASSERT_EQ(book->sheet_count(), fresh.sheet_count());
    for (size_t i = 0; i < fresh.sheet_count(); ++i) {
        EXPECT_EQ(book->sheet_at(i).name(), fresh.sheet_at(i).name());
        EXPECT_EQ(book->sheet_at(i).merges(), fresh.sheet_at(i).merges());
        EXPECT_EQ(book->sheet_at(i).pictures().size(), fresh.sheet_at(i).pictures().size());
        ASSERT_EQ(book->sheet_at(i).rows().size(), fresh.sheet_at(i).rows().size())
            << "the committed tmp.xlsx is out of date: run scripts/make_template";
        for (const auto& [row, cells] : fresh.sheet_at(i).rows()) {
            for (const auto& [col, cell] : cells) {
                const Cell* committed = book->sheet_at(i).find({row, col});
                ASSERT_NE(committed, nullptr)
                    << "scripts/make_template: " << to_a1(CellAddress{row, col});
                EXPECT_EQ(committed->formula, cell.formula);
                if (cell.formula.empty()) {
                    EXPECT_EQ(committed->value, cell.value)
                        << i << " " << to_a1(CellAddress{row, col});
                }
            }
        }
    }
}

TEST_F(ReportTemplate, HoldsEveryBlockOfTheCtReport) {
    for (const char* block :
         {"A300:x306", "A304:X304", "A6:x11",  "A13:x18",   "A20:x27",   "A316:x323",
          "A31:x37",   "A39:x44",   "A46:x51", "A28:x29",   "A52:x53",   "A54:x60",
          "A79:x79",   "A78:x78",   "A64:x64", "A61:x63",   "A80:x80",   "A76:x77",
          "A312:x312", "A72:x73",   "A74:x75", "A310:x311", "A313:x314", "A65:x71",
          "A81:x82",   "A83:x88",   "A90:x95", "b97:x113",  "A134:x163", "A186:x215"}) {
        EXPECT_TRUE(has_cells(library, range_or_fail(block))) << block;
    }
    EXPECT_FALSE(library.range("S304").formula().empty());  // lands on S5 of the report
}

TEST_F(ReportTemplate, BlockFormulasPointIntoTheDataSheetWithAbsoluteReferences) {
    const std::regex relative(R"(Sheet1!(?!\$[A-Z]+\$[0-9]))");
    int formulas = 0;
    for (const auto& [row, cells] : library.rows()) {
        for (const auto& [col, cell] : cells) {
            if (cell.formula.empty()) continue;
            ++formulas;
            EXPECT_FALSE(std::regex_search(cell.formula, relative))
                << to_a1(CellAddress{row, col}) << " " << cell.formula;
        }
    }
    EXPECT_GT(formulas, 500);
}

TEST_F(ReportTemplate, HoldsTheChartXValuesAndTheClassLimits) {
    const double points[] = {1, 5, 20, 100, 120};
    for (const char* row : {"D55:H55", "D61:H61", "C350:G350", "C366:G366"}) {
        RangeAddress r = range_or_fail(row);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(data.cells(r.first_row, r.first_col + i).value(), CellValue(points[i]))
                << row;
        }
    }
    // Class 0.2S at 1 % and class 0.5 at 100 %: ratio in percent, phase in minutes.
    EXPECT_DOUBLE_EQ(number("C359"), 0.75);
    EXPECT_DOUBLE_EQ(number("C360"), -0.75);
    EXPECT_DOUBLE_EQ(number("F353"), 0.5);
    EXPECT_DOUBLE_EQ(number("F369"), 30);
    EXPECT_DOUBLE_EQ(number("G378"), -5);
    EXPECT_DOUBLE_EQ(number("C384"), 50);
    EXPECT_DOUBLE_EQ(number("D387"), 5);
    EXPECT_DOUBLE_EQ(number("F405"), 100);
    const std::pair<const char*, double> single_points[] = {
        {"E408", 1}, {"E409", 3},  {"E410", 1},  {"E411", 3},  {"E413", 0.5}, {"E414", 1},
        {"E415", 1}, {"F408", 60}, {"F410", 60}, {"F413", 30}, {"F414", 60}};
    for (const auto& [cell, limit] : single_points) EXPECT_DOUBLE_EQ(number(cell), limit) << cell;
    for (int row = 8; row <= 30; ++row) EXPECT_FALSE(data.cells(row, 2).text().empty()) << row;
}

TEST_F(ReportTemplate, TheExcitationBlockBringsTheTwoShapesToTheReport) {
    Worksheet& report = book->sheet("Sheet3");
    EXPECT_TRUE(report.rows().empty());
    library.range("b97:x113").copy_to(report.range("b101"));
    EXPECT_NE(report.find_picture("Group 34"), nullptr);
    report.delete_shape("Group 34");
    report.delete_shape("Group 16");
    EXPECT_TRUE(report.pictures().empty());
}

}  // namespace
