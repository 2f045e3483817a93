/*
 * Lays out the second page of the CT report: the ratio-error and phase-displacement tables, with
 * charts where the class has them. The report options decide the kind of page, and the plan of
 * page 1 gives its first row, so the cursor left by earlier steps plays no part. Both page
 * builders move the cursor to that first row, then return without drawing when the kind of page is
 * not theirs.
 */
#include "reports/pages/error_pages.h"

#include <algorithm>
#include <string>

#include "reports/pages/block_copy.h"
#include "reports/pages/error_charts.h"
#include "reports/pages/report_page1.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {
namespace {

constexpr double kChartWidthCells = 22;
constexpr double kChartHeightCells = 14;
constexpr int kColumnB = 2;

sheets::Chart& error_chart_at(sheets::Worksheet& report, int row) {
    report.activate();
    return add_chart_at(report, row, kColumnB, kChartWidthCells, kChartHeightCells, kColumnB);
}

}  // namespace

// The order of the tests matters: an accuracy of "?" gives bare tables even for class M, and
// classes not listed here, such as TPS or PX, end there too.
ErrorPage choose_error_page(const CtWorkbookValues& in) {
    if (!in.ratio) return ErrorPage::None;
    if (in.accuracy_box == "?") return ErrorPage::WithoutCharts;
    if (in.class_box == "M") return ErrorPage::ClassM;
    if (is_one_of(in.class_box, {"P", "PR", "TPX", "TPY", "TPZ"})) return ErrorPage::WithCharts;
    return ErrorPage::WithoutCharts;
}

// With start 50, class M gives rows 50, 56, 73, 79 and 96. Each table block is six rows high, so a
// chart begins right below its table. Without charts the tables move down to 56 and 79, the rows
// the charts would have taken.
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

int error_page_start(const CtWorkbookValues& in) {
    return plan_report_page1(in).next_page_row;
}

bool ct_error_page_class_m(CtWorkbookBuild& build, const CtWorkbookValues& in) {
    const int start = error_page_start(in);
    set_report_row(build, start);
    if (choose_error_page(in) != ErrorPage::ClassM) return false;
    sheets::Worksheet& report = report_sheet(build);
    sheets::Worksheet& data = data_sheet(build);
    const ErrorPageRows rows = error_page_rows(ErrorPage::ClassM, start);
    copy_block_at_row(build, "A83:x88", rows.ratio_table);
    advance_report_row(build, 6);
    // The cursor is advanced by hand and has to agree with error_page_rows: start + 6 here, then
    // 17 and 6 more bring the phase chart to start + 29.
    sheets::Chart& ratio = error_chart_at(report, build.report_row);
    const std::string accuracy = data.range("c17").text();
    const auto limits = class_limit_rows(accuracy);
    build_class_error_chart(ratio, data, ratio_chart_plan(limits));
    advance_report_row(build, 17);
    copy_block_at_row(build, "A90:x95", rows.phase_table);
    advance_report_row(build, 6);
    // Accuracy 3 and 5 keep the phase table but get no phase chart.
    if (accuracy != "3" && accuracy != "5") {
        build_class_error_chart(error_chart_at(report, build.report_row), data,
                                phase_chart_plan(limits, false));
    }
    footer_block(build, rows.footer);
    return true;
}

void ct_error_page_other(CtWorkbookBuild& build, const CtWorkbookValues& in) {
    const int start = error_page_start(in);
    set_report_row(build, start);
    const ErrorPage page = choose_error_page(in);
    if (page != ErrorPage::WithCharts && page != ErrorPage::WithoutCharts) return;
    const ErrorPageRows rows = error_page_rows(page, start);
    if (page == ErrorPage::WithoutCharts) {
        copy_block_at_row(build, "A83:x88", rows.ratio_table);
        copy_block_at_row(build, "A90:x95", rows.phase_table);
    } else {
        sheets::Worksheet& report = report_sheet(build);
        sheets::Worksheet& data = data_sheet(build);
        const auto limit = single_point_limit(in.class_box, in.accuracy_box);
        copy_block_at_row(build, "A83:x88", rows.ratio_table);
        build_single_point_chart(error_chart_at(report, rows.ratio_chart), data, limit,
                                 in.class_box, false);
        copy_block_at_row(build, "A90:x95", rows.phase_table);
        if (in.accuracy_box != "10P") {
            build_single_point_chart(error_chart_at(report, rows.phase_chart), data, limit,
                                     in.class_box, true);
        }
    }
    // The blocks above were placed by row number, so the cursor is set here to the same start + 29
    // that the class M page reaches.
    set_report_row(build, start + 29);
    footer_block(build, rows.footer);
}

}  // namespace reports
