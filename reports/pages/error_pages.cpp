#include "reports/pages/error_pages.h"

#include <algorithm>
#include <string>

#include "reports/pages/error_charts.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {
namespace {

constexpr double kChartWidthCells = 22;
constexpr double kChartHeightCells = 14;
constexpr int kColumnB = 2;

bool is_one_of(const std::string& text, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* t) { return text == t; });
}

sheets::Chart& error_chart_at(sheets::Worksheet& report, int row) {
    report.activate();
    return add_chart_at(report, row, kColumnB, kChartWidthCells, kChartHeightCells, kColumnB);
}

}  // namespace

ErrorPage choose_error_page(const CtPageInputs& in) {
    if (!in.ratio) return ErrorPage::None;
    if (in.accuracy_box == "?") return ErrorPage::WithoutCharts;
    if (in.class_box == "M") return ErrorPage::ClassM;
    if (is_one_of(in.class_box, {"P", "PR", "TPX", "TPY", "TPZ"})) return ErrorPage::WithCharts;
    return ErrorPage::WithoutCharts;
}

ErrorPageRows error_page_rows(ErrorPage page, int start) {
    switch (page) {
        case ErrorPage::None:
            return {-1, -1, -1, -1, -1};
        case ErrorPage::ClassM:
            return {start, start + 6, start + 23, start + 29, start + 46};
        case ErrorPage::WithCharts:
            return {start, start + 6, start + 23, start + 29, start + 47};
        case ErrorPage::WithoutCharts:
            return {start + 6, -1, start + 29, -1, start + 47};
    }
    return {-1, -1, -1, -1, -1};
}

void build_error_pages(const CtPageInputs& in, sheets::Workbook& book, RowCursor& cursor, int start,
                       const ProgressStep& progress) {
    const ErrorPage page = choose_error_page(in);
    cursor.set(start);
    if (page == ErrorPage::None) return;
    sheets::Worksheet& report = book.sheet(kReportSheet);
    sheets::Worksheet& data = book.sheet(kDataSheet);
    const ErrorPageRows rows = error_page_rows(page, start);

    copy_block_at_row(book, "A83:x88", report, rows.ratio_table);
    if (page == ErrorPage::ClassM) {
        sheets::Chart& ratio = error_chart_at(report, rows.ratio_chart);
        const std::string accuracy = data.range("c17").text();
        const auto limits = class_limit_rows(accuracy);
        build_class_error_chart(ratio, data, ratio_chart_spec(limits));
        copy_block_at_row(book, "A90:x95", report, rows.phase_table);
        if (accuracy != "3" && accuracy != "5") {
            build_class_error_chart(error_chart_at(report, rows.phase_chart), data,
                                    phase_chart_spec(limits, false));
        }
    } else if (page == ErrorPage::WithCharts) {
        const auto limit = single_point_limit(in.class_box, in.accuracy_box);
        build_single_point_chart(error_chart_at(report, rows.ratio_chart), data, limit,
                                 in.class_box, false);
        copy_block_at_row(book, "A90:x95", report, rows.phase_table);
        if (in.accuracy_box != "10P") {
            build_single_point_chart(error_chart_at(report, rows.phase_chart), data, limit,
                                     in.class_box, true);
        }
    } else {
        copy_block_at_row(book, "A90:x95", report, rows.phase_table);
    }
    cursor.set(start + 29);
    copy_block_at_row(book, "A81:x82", report, rows.footer);
    if (page == ErrorPage::ClassM && progress) progress(9);
}

}  // namespace reports
