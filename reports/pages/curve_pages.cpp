#include "reports/pages/curve_pages.h"

#include <algorithm>
#include <string>

#include "reports/pages/chart_frame.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {
namespace {

constexpr int kColumnA = 1;
constexpr int kColumnB = 2;

bool has_error_curves(const std::string& ct_class) {
    for (const char* c : {"P", "PR", "PX", "TPS", "TPX", "TPY", "TPZ"}) {
        if (ct_class == c) return true;
    }
    return false;
}

void excitation_series(sheets::Chart& chart, sheets::Worksheet& data, const CtPageInputs& in) {
    const std::string last = std::to_string(69 + in.uin);
    sheets::Series& curve = chart.new_series();
    curve.x_values = data_range(data, "b69:b" + last);
    curve.values = data_range(data, "c69:c" + last);
    write_text(data, "C67", kExcitationSeriesName);
    curve.name = data.range("c67").text();
    if (!knee_point_present(data)) return;
    sheets::Series& knee = chart.new_series();
    knee.x_values = data_range(data, "D37");
    knee.values = data_range(data, "D36");
    write_text(data, "D67", knee_label(in.knee_voltage, in.knee_current));
    knee.name = data.range("d67").text();
}

}  // namespace

CurvePagePlan excitation_page_plan(const CtPageInputs& in) {
    CurvePagePlan p;
    p.made = in.yjbm != kModelMOnly && in.excitation;
    p.start = in.ratio ? 101 : 50;
    p.footer = in.ratio ? 148 : 98;
    p.chart_row = p.start + 18;
    p.chart_col = kColumnB;
    p.chart_width = 22;
    p.chart_height = 27;
    return p;
}

CurvePagePlan error_curve_page_plan(const CtPageInputs& in, bool five_percent) {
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

void build_curve_pages(const CtPageInputs& in, sheets::Workbook& book, RowCursor& cursor,
                       const ProgressStep& progress) {
    if (progress) progress(12);
    sheets::Worksheet& report = book.sheet(kReportSheet);
    sheets::Worksheet& data = book.sheet(kDataSheet);
    auto chart_of = [&](const CurvePagePlan& p) -> sheets::Chart& {
        report.activate();
        sheets::Range size = report.cells(p.chart_row, kColumnB);
        sheets::Range at = report.cells(p.chart_row, p.chart_col);
        return report.add_chart(at.left(), at.top(), size.width() * p.chart_width,
                                size.height() * p.chart_height);
    };

    const CurvePagePlan exc = excitation_page_plan(in);
    if (exc.made) {
        cursor.set(exc.start);
        copy_block_at_row(book, "A81:x82", report, exc.footer);
        copy_block_at_row(book, "b97:x113", report, cursor.value());
        cursor.advance(18);
        sheets::Chart& chart = chart_of(exc);
        excitation_series(chart, data, in);
        excitation_chart_look(chart, in.standard);
    }
    if (progress) progress(16);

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
        cursor.set(p.start);
        copy_block_at_row(book, "A81:x82", report, p.footer);
        copy_block_at_row(book, c.block, report, cursor.value());
        cursor.advance(30);
        sheets::Chart& chart = chart_of(p);
        sheets::Series& s = chart.new_series();
        s.x_values = data_range(data, c.x);
        s.values = data_range(data, c.y);
        s.name = kErrorCurveSeriesName;
        error_curve_chart_look(chart, c.title);
    }
}

}  // namespace reports
