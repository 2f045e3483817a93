/*
 * Composes the one-page summary of a CT report. The class block goes on top; below it come either
 * the error tables with their limit charts, or the excitation chart with, for some classes, two
 * error curves. The steps share the cursor in the build object: the excitation chart is placed at
 * the row found there, so the caller has to set it first. Two class values are in use: ct_class
 * selects the class block and the error curves, while class_box selects the page and the
 * excitation row.
 */
#include "reports/pages/summary_sheet.h"

#include <algorithm>
#include <string>

#include "reports/pages/block_copy.h"
#include "reports/pages/chart_frame.h"
#include "reports/pages/error_charts.h"
#include "sheets/range.h"
#include "sheets/workbook.h"

namespace reports {
namespace {

constexpr int kColumnA = 1;
constexpr int kColumnB = 2;
constexpr int kColumnN = 14;
constexpr int kErrorCurveRow = 36;
constexpr double kWideChart = 24.9;

void excitation_chart(CtWorkbookBuild& build, const CtWorkbookValues& in) {
    sheets::Worksheet& summary = summary_sheet(build);
    summary.activate();
    sheets::Chart& chart =
        add_chart_at(summary, build.report_row, kColumnA, kWideChart, 19, kColumnA);
    add_excitation_series(chart, data_sheet(build), in.uin, in.knee_voltage, in.knee_current);
    // The flag is set for standard 60044-6; the PT report passes its peak-current choice in the
    // same place.
    excitation_chart_look(chart, in.standard == "60044-6");
}

// Two charts side by side from row 36, at columns A and N. Each is 11.9 columns wide, so the left
// one ends before N. Both plot a fixed range of 100 rows, 125 to 224, of the data sheet.
void error_curve_charts(CtWorkbookBuild& build) {
    sheets::Worksheet& summary = summary_sheet(build);
    sheets::Worksheet& data = data_sheet(build);
    const struct {
        int col;
        int size_col;
        const char* x;
        const char* y;
        const char* title;
    } charts[] = {{kColumnA, kColumnB, "c125:c224", "b125:b224", "10%误差曲线"},
                  {kColumnN, kColumnN, "g125:g224", "f125:f224", "5%误差曲线"}};
    for (const auto& c : charts) {
        sheets::Chart& chart = add_chart_at(summary, kErrorCurveRow, c.col, 11.9, 18.9, c.size_col);
        sheets::Series& s = chart.new_series();
        s.x_values = data_range(data, c.x);
        s.values = data_range(data, c.y);
        s.name = kErrorCurveSeriesName;
        error_curve_chart_look(chart, c.title);
    }
}

// Tables fill rows 16 to 19 and 36 to 39, with charts at 21 and 41; at 14 rows high, the ratio
// chart ends above the second table.
void error_chart_page(CtWorkbookBuild& build) {
    sheets::Worksheet& summary = summary_sheet(build);
    sheets::Worksheet& data = data_sheet(build);
    set_report_row(build, 16);
    copy_library_block(build.book, "A600:x603", summary, "a16");
    set_report_row(build, 36);
    copy_library_block(build.book, "A607:x610", summary, "a36");
    set_report_row(build, 21);
    summary.activate();
    sheets::Chart& ratio =
        add_chart_at(summary, build.report_row, kColumnA, kWideChart, 14, kColumnA);
    const std::string accuracy = data.range("c17").text();
    const auto limits = class_limit_rows(accuracy);
    build_class_error_chart(ratio, data, ratio_chart_plan(limits));
    // Both tables are already in place here, so accuracy 3 and 5 lose only the phase chart, and
    // the cursor stays at 21.
    if (accuracy == "3" || accuracy == "5") return;
    set_report_row(build, 41);
    sheets::Chart& phase =
        add_chart_at(summary, build.report_row, kColumnA, kWideChart, 14, kColumnA);
    build_class_error_chart(phase, data, phase_chart_plan(limits, true));
}

}  // namespace

// Where there is a block, cursor_after lies on or above last_row, so it is not the next free row;
// use last_row to keep clear of the block. For TPZ, sixteen rows from a2 end at 17 while the
// cursor goes to 14.
SummaryClassBlock summary_class_block(const CtWorkbookValues& in) {
    const std::string& c = in.ct_class;
    const bool co_co = in.duty_cycle == "C-O-C-O";
    if (c == "M") {
        return {{{in.yjbm == kModelMOnly ? "A560:Y573" : "A400:Y413", "a1"}}, 14, 14};
    }
    // PXR gets the block its report page 1 gives it, the P family's.
    if (c == "P" || c == "?" || c == "PXR") {
        const bool p_only = c == "P" && in.yjbm == kModelPOnly;
        return {{{p_only ? "A580:Y593" : "A420:Y433", "a1"}}, 14, 14};
    }
    if (c == "PR") return {{{"A440:Y453", "a1"}}, 14, 14};
    if (c == "PX") return {{{"A460:Y473", "a1"}}, 14, 14};
    if (c == "TPY" || c == "TPX") {
        const bool y = c == "TPY";
        // With C-O-C-O the second block starts one library row earlier: nine rows from a9 end at
        // 17, otherwise eight end at 16.
        const char* second =
            y ? (co_co ? "A487:Y495" : "A488:Y495") : (co_co ? "A507:Y515" : "A508:Y515");
        return {{{y ? "A480:Y486" : "A500:Y506", "a2"}, {second, "a9"}},
                co_co ? 16 : 15,
                co_co ? 17 : 16};
    }
    if (c == "TPZ") return {{{"A520:Y535", "a2"}}, 14, 17};
    if (c == "TPS") return {{{"A540:Y554", "a2"}}, 15, 16};
    return {};
}

bool summary_error_chart_page(const CtWorkbookValues& in) {
    return in.accuracy_box != "?" && in.class_box == "M";
}

// A box not listed, such as PXR, starts from cursor_after: 14 for its class block, which the last
// line raises to 16. A box of P over a TPY block that ends at 17 gives 19 instead of 16.
int summary_excitation_row(const CtWorkbookValues& in) {
    const SummaryClassBlock cls = summary_class_block(in);
    int row = cls.cursor_after;
    if (is_one_of(in.class_box, {"?", "PR", "PX", "P"})) {
        row = 16;
    } else if (is_one_of(in.class_box, {"TPS", "TPZ", "TPX", "TPY"})) {
        row = 36;
    }
    // Never over the class block: one empty row between them, as for the P family.
    return cls.last_row > 0 ? std::max(row, cls.last_row + 2) : row;
}

void ct_summary_sheet(CtWorkbookBuild& build, const CtWorkbookValues& in) {
    sheets::Worksheet& summary = summary_sheet(build);
    // The charts take their sizes from column A and from B36 and N36: the columns get their
    // final width first, so that each chart spans the columns its factor says.
    summary.set_all_column_widths(kReportColumnWidth);
    summary.activate();
    set_report_row(build, 1);
    const SummaryClassBlock cls = summary_class_block(in);
    for (const SummaryCopy& copy : cls.copies)
        copy_library_block(build.book, copy.block, summary, copy.destination);
    set_report_row(build, cls.cursor_after);

    if (summary_error_chart_page(in)) {
        error_chart_page(build);
    } else {
        if (is_one_of(in.class_box, {"TPS", "TPZ", "TPX", "TPY"})) {
            set_report_row(build, 18);
            // Seventeen rows from 18 end at 34, above the excitation chart, which these classes
            // get at row 36.
            copy_library_block(build.book, "b97:x113", summary, "b18");
        }
        set_report_row(build, summary_excitation_row(in));
        excitation_chart(build, in);
        // The excitation chart of the P family starts at 16 and is 19 rows high, so row 36 is free
        // for the curves.
        if (is_one_of(in.ct_class, {"P", "PX", "PR"})) {
            set_report_row(build, kErrorCurveRow);
            error_curve_charts(build);
        }
    }
    summary.activate();
}

}  // namespace reports
