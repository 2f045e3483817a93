// How the CT workbook prints and where the summary's charts lie, read back from the written
// file: every report page (its first row to its footer) on a printed A4 page of its own and the
// summary on one, no chart across a page break, and each summary chart as large as its factors
// of its reference cell, clear of the other charts and of the blocks' texts. (The printed
// result of the sample workbooks was looked at through LibreOffice: write_report_samples.)

#include <algorithm>
#include <set>
#include <string>
#include <variant>

#include "sheets/page_fit.h"
#include "tests/report_pages/page_fixture.h"

namespace {

using namespace reports;

constexpr double kPixel = sheets::kPointsPerPixel;

struct Sample {
    const char* ct_class;
    const char* accuracy;
    const char* duty_cycle;
    bool all_content;  // otherwise only excitation and ratio
};

class PrintedPages : public report_pages_test::TemplateBook {
  protected:
    std::unique_ptr<sheets::Workbook> saved(const Sample& s) {
        const std::string path = (folder / (std::string("CT_") + s.ct_class + ".xlsx")).string();
        CtWorkbookJob job = report_samples::ct_job(report_pages_test::template_path(), path,
                                                   s.ct_class, s.accuracy, s.duty_cycle);
        if (!s.all_content) {
            job.pages.winding_resistance = job.pages.burden = job.pages.polarity =
                job.pages.fast_ratio = false;
        }
        report_samples::NoWindow window;
        build_ct_workbook(job, window);
        return sheets::open_xlsx(path);
    }
};

// The stretches of rows that print as one page each: [first, last] rows.
std::vector<std::pair<int, int>> printed_pages(const sheets::Worksheet& sheet) {
    int last_row = sheet.rows().empty() ? 1 : sheet.rows().rbegin()->first;
    for (const auto& c : sheet.charts()) last_row = std::max(last_row, c.anchor.to.row);
    std::vector<std::pair<int, int>> pages;
    int first = 1;
    for (int row : sheet.page_setup().breaks_after) {
        if (row >= last_row) break;
        pages.emplace_back(first, row);
        first = row + 1;
    }
    pages.emplace_back(first, last_row);
    return pages;
}

// The rows of a sheet whose column A holds `text`, as the file holds them.
std::set<int> rows_reading(const sheets::Worksheet& sheet, const std::string& text) {
    std::set<int> rows;
    for (const auto& [row, cells] : sheet.rows()) {
        const auto a = cells.find(1);
        if (a == cells.end()) continue;
        const auto* value = std::get_if<std::string>(&a->second.value);
        if (value != nullptr && *value == text) rows.insert(row);
    }
    return rows;
}

TEST_F(PrintedPages, EveryReportPageOnAPrintedPageOfItsOwn) {
    struct Case {
        Sample sample;
        std::size_t pages;  // report pages, each ending in its footer
    };
    const Case cases[] = {
        {{"P", "5P", "C-O", true}, 5},
        {{"M", "0.2S", "C-O", true}, 3},
        // The largest page 1 pushes its footer down a row or two and the error page with it;
        // the visible report of a transient class ends after its excitation page.
        {{"TPY", "TPY", "C-O-C-O", true}, 3},
        {{"TPX", "TPX", "C-O", false}, 3},
    };
    for (const Case& c : cases) {
        const auto file = saved(c.sample);
        // Each page ends with the footer's second row, the note on what the report covers; the
        // break follows it.
        const std::set<int> footers =
            rows_reading(file->sheet("Report"), "本报告仅对所测互感器负责。");
        EXPECT_EQ(footers.size(), c.pages) << c.sample.ct_class;
        for (const char* name : {"Report", "Report_simple"}) {
            const sheets::Worksheet& sheet = file->sheet(name);
            const sheets::PageSetup& setup = sheet.page_setup();
            const bool report_sheet = std::string(name) == "Report";
            SCOPED_TRACE(std::string(c.sample.ct_class) + " " + name);
            // A4, one page wide; the report as many pages tall as it has, the summary one.
            EXPECT_EQ(setup.paper, 9);
            EXPECT_TRUE(setup.fit_to_width);
            EXPECT_EQ(setup.fit_to_height, report_sheet ? 0 : 1);
            EXPECT_EQ(setup.breaks_after, report_sheet ? footers : std::set<int>{});
            if (!report_sheet) continue;
            // Fitting to the width never enlarges: each page fits at full size.
            EXPECT_GE(setup.top_bottom_margin, sheets::kLeastTopBottomMargin);
            const double printable = sheets::kA4Height - 2 * 72 * setup.top_bottom_margin;
            for (const auto& [first, last] : printed_pages(sheet)) {
                EXPECT_LE(sheet.row_top(last + 1) - sheet.row_top(first), printable)
                    << "rows " << first << " to " << last;
                // Charts whole: none begins on one printed page and ends on another.
                for (const auto& chart : sheet.charts()) {
                    const bool begins =
                        chart.anchor.from.row >= first && chart.anchor.from.row <= last;
                    if (!begins) continue;
                    EXPECT_LE(sheet.top_of(chart.anchor.to), sheet.row_top(last + 1))
                        << "chart at row " << chart.anchor.from.row;
                }
            }
        }
    }
}

// The summary charts, sized after the columns got their final width: the excitation chart 24.9
// widths of column A by 19 heights of its row, the class M error charts 24.9 by 14, the error
// curves 11.9 widths of B36 (N36) by 18.9 heights.
TEST_F(PrintedPages, SummaryChartsSpanTheirFactorsAndLieOverNothing) {
    struct Placed {
        int row, col;
        double width_factor, height_factor;
        int size_col;
    };
    struct Case {
        Sample sample;
        std::vector<Placed> charts;
    };
    const Case cases[] = {
        {{"P", "5P", "C-O", true},
         {{16, 1, 24.9, 19, 1}, {36, 1, 11.9, 18.9, 2}, {36, 14, 11.9, 18.9, 14}}},
        {{"M", "0.2S", "C-O", true}, {{21, 1, 24.9, 14, 1}, {41, 1, 24.9, 14, 1}}},
        {{"TPY", "TPY", "C-O-C-O", true}, {{36, 1, 24.9, 19, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample.ct_class);
        const auto file = saved(c.sample);
        const sheets::Worksheet& simple = file->sheet("Report_simple");
        const auto& charts = simple.charts();
        ASSERT_EQ(charts.size(), c.charts.size());
        struct Box {
            double left, top, right, bottom;
        };
        std::vector<Box> boxes;
        for (size_t i = 0; i < charts.size(); ++i) {
            const Placed& p = c.charts[i];
            const sheets::Anchor& a = charts[i].anchor;
            EXPECT_EQ(a.from, (sheets::AnchorPoint{p.row, p.col, 0, 0})) << i;
            const double cell_width = sheets::column_points(simple.column_width(p.size_col));
            const double cell_height = sheets::row_points(simple.row_height(p.row));
            const Box b{simple.left_of(a.from), simple.top_of(a.from), simple.left_of(a.to),
                        simple.top_of(a.to)};
            EXPECT_NEAR(b.right - b.left, p.width_factor * cell_width, kPixel) << i;
            EXPECT_NEAR(b.bottom - b.top, p.height_factor * cell_height, kPixel) << i;
            // Inside the blocks' columns A to Y.
            EXPECT_LE(b.right, simple.column_left(26)) << i;
            boxes.push_back(b);
        }
        for (size_t i = 0; i < boxes.size(); ++i) {
            for (size_t j = i + 1; j < boxes.size(); ++j) {
                const bool apart =
                    boxes[i].right <= boxes[j].left || boxes[j].right <= boxes[i].left ||
                    boxes[i].bottom <= boxes[j].top || boxes[j].bottom <= boxes[i].top;
                EXPECT_TRUE(apart) << "charts " << i << " and " << j;
            }
        }
        // No chart covers a cell that shows something.
        for (const auto& [row, cells] : simple.rows()) {
            for (const auto& [col, cell] : cells) {
                if (sheets::is_empty(cell.value) && cell.formula.empty()) continue;
                const Box cell_box{simple.column_left(col), simple.row_top(row),
                                   simple.column_left(col + 1), simple.row_top(row + 1)};
                for (const Box& b : boxes) {
                    const bool over = b.left < cell_box.right && cell_box.left < b.right &&
                                      b.top < cell_box.bottom && cell_box.top < b.bottom;
                    EXPECT_FALSE(over) << sheets::to_a1(sheets::CellAddress{row, col});
                }
            }
        }
    }
}

}  // namespace
