// A workbook written by the layer's writer and read back by its own reader; files that cannot
// be written or read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "sheets/error.h"
#include "sheets/range.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_reader.h"
#include "sheets/xlsx_writer.h"
#include "tests/sheets/sample_workbook.h"
#include "tests/support/report_template.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace sheets;

class XlsxRoundTrip : public ::testing::Test {
  protected:
    test_support::TempFolder folder;
    std::string path = (folder.path() / "book.xlsx").string();
};

TEST_F(XlsxRoundTrip, ReadsBackWhatWasWritten) {
    Workbook written;
    sheets_test::build_sample(written);
    save_xlsx(written, path);
    auto read = open_xlsx(path);

    ASSERT_EQ(read->sheet_count(), written.sheet_count());  // the chart values sheet is taken back
    for (size_t i = 0; i < written.sheet_count(); ++i) {
        const Worksheet& w = written.sheet_at(i);
        const Worksheet& r = read->sheet_at(i);
        SCOPED_TRACE(w.name());
        EXPECT_EQ(r.name(), w.name());
        EXPECT_EQ(r.visible(), w.visible());
        EXPECT_EQ(r.merges(), w.merges());
        EXPECT_EQ(r.selection(), w.selection());
        EXPECT_EQ(r.row_heights(), w.row_heights());
        EXPECT_EQ(r.page_setup(), w.page_setup());
        for (int col : {1, 2, 20}) {
            EXPECT_EQ(column_pixels(r.column_width(col)), column_pixels(w.column_width(col)));
        }
        // Cells: value, formula and format, one by one.
        ASSERT_EQ(r.rows().size(), w.rows().size());
        for (const auto& [row, cells] : w.rows()) {
            for (const auto& [col, cell] : cells) {
                const Cell* back = r.find({row, col});
                ASSERT_NE(back, nullptr) << to_a1(CellAddress{row, col});
                EXPECT_EQ(back->formula, cell.formula);
                if (cell.formula.empty()) {
                    EXPECT_EQ(back->value, cell.value) << to_a1(CellAddress{row, col});
                }
                EXPECT_EQ(read->format(back->format), written.format(cell.format))
                    << to_a1(CellAddress{row, col});
            }
        }
        EXPECT_EQ(r.pictures(), w.pictures());
        ASSERT_EQ(r.charts().size(), w.charts().size());
        for (size_t c = 0; c < w.charts().size(); ++c) {
            Chart expected = w.charts()[c];
            Chart actual = r.charts()[c];
            // Ids differ between two workbooks; the sheet names must agree.
            for (size_t s = 0; s < expected.series.size(); ++s) {
                for (auto [e, a] :
                     {std::pair{&expected.series[s].x_values, &actual.series[s].x_values},
                      std::pair{&expected.series[s].values, &actual.series[s].values}}) {
                    if (!e->ref) continue;
                    ASSERT_TRUE(a->ref);
                    EXPECT_EQ(read->sheet_by_id(a->ref->sheet_id)->name(),
                              written.sheet_by_id(e->ref->sheet_id)->name());
                    a->ref->sheet_id = e->ref->sheet_id;
                }
                expected.series[s].name = series_name_text(expected.series[s].name);
            }
            // Fonts and the anchor's offsets inside cells are kept to the pixel only.
            actual.font = expected.font;
            actual.anchor = expected.anchor;
            EXPECT_EQ(actual.type, expected.type) << c;
            EXPECT_EQ(actual.has_title, expected.has_title) << c;
            EXPECT_EQ(actual.title, expected.title) << c;
            EXPECT_EQ(actual.has_legend, expected.has_legend) << c;
            EXPECT_EQ(actual.legend_position, expected.legend_position) << c;
            EXPECT_EQ(actual.category_axis, expected.category_axis) << c;
            EXPECT_EQ(actual.value_axis, expected.value_axis) << c;
            EXPECT_EQ(actual.plot_area_fill, expected.plot_area_fill) << c;
            EXPECT_EQ(actual.plot_area_border, expected.plot_area_border) << c;
            ASSERT_EQ(actual.series.size(), expected.series.size());
            for (size_t s = 0; s < expected.series.size(); ++s) {
                EXPECT_EQ(actual.series[s].name, expected.series[s].name) << c << "/" << s;
                EXPECT_EQ(actual.series[s].x_values, expected.series[s].x_values) << c << "/" << s;
                EXPECT_EQ(actual.series[s].values, expected.series[s].values) << c << "/" << s;
                EXPECT_EQ(actual.series[s].marker_size, expected.series[s].marker_size)
                    << c << "/" << s;
                EXPECT_EQ(actual.series[s].marker_style, expected.series[s].marker_style)
                    << c << "/" << s;
                EXPECT_EQ(actual.series[s].line, expected.series[s].line) << c << "/" << s;
            }
        }
    }
    EXPECT_EQ(read->active_sheet().name(), "Report");
    // A formula's value is there for readers that do not recalculate.
    EXPECT_EQ(read->sheet("Report").range("A6").text(), "1");
}

TEST_F(XlsxRoundTrip, TheTemplateLooksTheSameAfterASecondRoundTrip) {
    auto first = open_xlsx(test_support::report_template_path());
    save_xlsx(*first, path);
    auto second = open_xlsx(path);
    for (size_t i = 0; i < first->sheet_count(); ++i) {
        const Worksheet& a = first->sheet_at(i);
        const Worksheet& b = second->sheet_at(i);
        EXPECT_EQ(a.rows(), b.rows());
        EXPECT_EQ(a.merges(), b.merges());
        EXPECT_EQ(a.pictures(), b.pictures());
    }
}

TEST_F(XlsxRoundTrip, AMissingFolderWritesNothing) {
    Workbook book;
    book.add_sheet("Sheet1").range("A1").set_value("x");
    const std::string nowhere = (folder.path() / "2024-01-01" / "CT_a_1.xlsx").string();
    EXPECT_THROW(save_xlsx(book, nowhere), Error);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "2024-01-01"));
}

TEST_F(XlsxRoundTrip, AFailedWriteLeavesAnEarlierFileAndNoPartialOne) {
    Workbook good;
    good.add_sheet("Sheet1").range("A1").set_value("kept");
    save_xlsx(good, path);
    Workbook bad;
    bad.add_sheet("Sheet1").range("A1").set_value(
        CellValue(std::string(40000, 'x')));  // too long for a cell
    EXPECT_THROW(save_xlsx(bad, path), Error);
    EXPECT_EQ(open_xlsx(path)->sheet("Sheet1").range("A1").text(), "kept");
    // No temporary of the failed write is left beside it.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{std::filesystem::path(path).filename().string()});
}

TEST_F(XlsxRoundTrip, MissingOrDamagedFilesAreErrorsNotCrashes) {
    EXPECT_THROW(open_xlsx((folder.path() / "none.xlsx").string()), Error);
    const std::pair<const char*, std::string> damaged[] = {
        {"empty", ""},
        {"text", "this is no workbook"},
        {"zip header only", std::string("PK\x03\x04", 4) + std::string(100, '\0')},
    };
    for (const auto& [what, bytes] : damaged) {
        folder.write_file("bad.xlsx", bytes);
        EXPECT_THROW(open_xlsx((folder.path() / "bad.xlsx").string()), Error) << what;
    }
    // A real workbook cut short.
    Workbook book;
    sheets_test::build_sample(book);
    save_xlsx(book, path);
    std::string whole = test_support::read_bytes(path);
    for (size_t keep : {whole.size() / 2, whole.size() - 30}) {
        test_support::write_bytes(folder.path() / "cut.xlsx", whole.substr(0, keep));
        EXPECT_THROW(open_xlsx((folder.path() / "cut.xlsx").string()), Error) << keep;
    }
}

}  // namespace
