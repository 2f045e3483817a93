/*
 * Builds the closing pages of the report sheet in two stages. A plan function first works out,
 * from the chosen options alone, whether a page is made and which rows its block, chart and footer
 * take. The page function then places the footer and the block, moves the row cursor to the chart
 * and fills it from the data sheet. Start rows are fixed numbers that depend on whether the ratio
 * pages are present, so a change to one page's length must be carried into the plans of the pages
 * after it.
 */
#include "reports/pages/curve_pages.h"

#include <algorithm>
#include <string>

#include "reports/pages/block_copy.h"
#include "reports/pages/chart_frame.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {
namespace {

constexpr int kColumnA = 1;
constexpr int kColumnB = 2;

bool has_error_curves(const std::string& ct_class) {
    return is_one_of(ct_class, {"P", "PR", "PX", "TPS", "TPX", "TPY", "TPZ"});
}

// The page's chart: Left and Top of its anchor cell, sizes in multiples of the cell in column B.
sheets::Chart& chart_of(sheets::Worksheet& report, const CurvePagePlan& p) {
    report.activate();
    // The unit of size is the column B cell even when the chart is anchored in column A, so the
    // factors of both page kinds mean the same width.
    sheets::Range size = report.cells(p.chart_row, kColumnB);
    sheets::Range at = report.cells(p.chart_row, p.chart_col);
    return report.add_chart(at.left(), at.top(), size.width() * p.chart_width,
                            size.height() * p.chart_height);
}

}  // namespace

CurvePagePlan excitation_page_plan(const CtWorkbookValues& in) {
    CurvePagePlan p;
    p.made = in.yjbm != kModelMOnly && in.excitation;
    // With the ratio pages the block starts at 101, the chart at 119, and 27 rows end it before
    // the footer at 148. Without them the rows are 50, 68 and 98.
    p.start = in.ratio ? 101 : 50;
    p.footer = in.ratio ? 148 : 98;
    p.chart_row = p.start + 18;
    p.chart_col = kColumnB;
    p.chart_width = 22;
    p.chart_height = 27;
    return p;
}

CurvePagePlan error_curve_page_plan(const CtWorkbookValues& in, bool five_percent) {
    CurvePagePlan p;
    p.made = in.excitation && has_error_curves(in.ct_class);
    if (five_percent) {
        p.start = in.ratio ? 202 : 151;
        p.footer = in.ratio ? 251 : 200;
    } else {
        p.start = in.ratio ? 151 : 101;
        p.footer = in.ratio ? 200 : 149;
    }
    p.chart_row = p.start + 30;
    p.chart_col = kColumnA;
    p.chart_width = 24;
    // 19 rows, but never over the footer (the 10 % page without the ratio pages has one row
    // less below its chart).
    p.chart_height = std::min(19, p.footer - p.chart_row);
    return p;
}

void ct_excitation_page(CtWorkbookBuild& build, const CtWorkbookValues& in) {
    const CurvePagePlan p = excitation_page_plan(in);
    if (!p.made) return;
    set_report_row(build, p.start);
    footer_block(build, p.footer);
    copy_block_at_row(build, "b97:x113", build.report_row);
    // This step must equal the distance between start and chart_row in excitation_page_plan, so
    // that cursor and chart agree.
    advance_report_row(build, 18);
    sheets::Chart& chart = chart_of(report_sheet(build), p);
    add_excitation_series(chart, data_sheet(build), in.uin, in.knee_voltage, in.knee_current);
    excitation_chart_look(chart, in.standard == "60044-6");
}

void ct_error_curve_pages(CtWorkbookBuild& build, const CtWorkbookValues& in) {
    // Each entry pairs a template block with its X and Y columns, 100 rows apiece. The flag
    // selects the rows in error_curve_page_plan, and the 10 % page comes first on the sheet.
    const struct {
        bool five;
        const char* block;
        const char* x;
        const char* y;
        const char* title;
    } curves[] = {{false, "A134:x163", "c125:c224", "b125:b224", "10%误差曲线"},
                  {true, "A186:x215", "g125:g224", "f125:f224", "5%误差曲线"}};
    for (const auto& c : curves) {
        const CurvePagePlan p = error_curve_page_plan(in, c.five);
        if (!p.made) continue;
        set_report_row(build, p.start);
        footer_block(build, p.footer);
        copy_block_at_row(build, c.block, build.report_row);
        // The 30 rows of the copied block, the same 30 that the plan adds to reach chart_row.
        advance_report_row(build, 30);
        sheets::Chart& chart = chart_of(report_sheet(build), p);
        sheets::Series& s = chart.new_series();
        s.x_values = data_range(data_sheet(build), c.x);
        s.values = data_range(data_sheet(build), c.y);
        s.name = kErrorCurveSeriesName;
        error_curve_chart_look(chart, c.title);
    }
}

}  // namespace reports
