#include "reports/pages/summary_sheet.h"

#include <algorithm>
#include <string>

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

bool is_one_of(const std::string& text, std::initializer_list<const char*> list) {
    return std::any_of(list.begin(), list.end(), [&](const char* t) { return text == t; });
}

void excitation_chart(const CtPageInputs& in, sheets::Workbook& book, int row) {
    sheets::Worksheet& summary = book.sheet(kSummarySheet);
    sheets::Worksheet& data = book.sheet(kDataSheet);
    summary.activate();
    sheets::Chart& chart = add_chart_at(summary, row, kColumnA, 24.9, 19, kColumnA);
    const std::string last = std::to_string(69 + in.uin);
    sheets::Series& curve = chart.new_series();
    curve.x_values = data_range(data, "b69:b" + last);
    curve.values = data_range(data, "c69:c" + last);
    write_text(data, "C67", kExcitationSeriesName);
    curve.name = data.range("c67").text();
    if (knee_point_present(data)) {
        sheets::Series& knee = chart.new_series();
        knee.x_values = data_range(data, "D37");
        knee.values = data_range(data, "D36");
        write_text(data, "D67", knee_label(in.knee_voltage, in.knee_current));
        knee.name = data.range("d67").text();
    }
    excitation_chart_look(chart, in.standard);
}

void error_curve_charts(sheets::Workbook& book) {
    sheets::Worksheet& summary = book.sheet(kSummarySheet);
    sheets::Worksheet& data = book.sheet(kDataSheet);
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

}  // namespace

SummaryClassBlock summary_class_block(const CtPageInputs& in) {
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
    if (c == "TPY") {
        return {{{"A480:Y486", "a2"}, {co_co ? "A487:Y495" : "A488:Y495", "a9"}},
                co_co ? 16 : 15,
                co_co ? 17 : 16};
    }
    if (c == "TPX") {
        return {{{"A500:Y506", "a2"}, {co_co ? "A507:Y515" : "A508:Y515", "a9"}},
                co_co ? 16 : 15,
                co_co ? 17 : 16};
    }
    if (c == "TPZ") return {{{"A520:Y535", "a2"}}, 14, 17};
    if (c == "TPS") return {{{"A540:Y554", "a2"}}, 15, 16};
    return {};
}

bool summary_error_chart_page(const CtPageInputs& in) {
    return in.accuracy_box != "?" && in.class_box == "M";
}

int summary_excitation_row(const CtPageInputs& in) {
    int row = summary_class_block(in).cursor_after;
    if (is_one_of(in.class_box, {"?", "PR", "PX", "P"})) {
        row = 16;
    } else if (is_one_of(in.class_box, {"TPS", "TPZ", "TPX", "TPY"})) {
        row = 36;
    }
    // Never over the class block: one empty row between them, as for the P family.
    const int last = summary_class_block(in).last_row;
    return last > 0 ? std::max(row, last + 2) : row;
}

void build_summary_sheet(const CtPageInputs& in, sheets::Workbook& book, RowCursor& cursor) {
    sheets::Worksheet& summary = book.sheet(kSummarySheet);
    summary.activate();
    cursor.set(1);
    const SummaryClassBlock cls = summary_class_block(in);
    for (const SummaryCopy& copy : cls.copies)
        copy_block(book, copy.block, summary, copy.destination);
    cursor.set(cls.cursor_after);

    if (summary_error_chart_page(in)) {
        sheets::Worksheet& data = book.sheet(kDataSheet);
        cursor.set(16);
        copy_block_at_row(book, "A600:x603", summary, cursor.value());
        cursor.set(36);
        copy_block_at_row(book, "A607:x610", summary, cursor.value());
        cursor.set(21);
        summary.activate();
        sheets::Chart& ratio = add_chart_at(summary, cursor.value(), kColumnA, 24.9, 14, kColumnA);
        const std::string accuracy = data.range("c17").text();
        const auto limits = class_limit_rows(accuracy);
        build_class_error_chart(ratio, data, ratio_chart_spec(limits));
        if (accuracy == "3" || accuracy == "5") return;
        cursor.set(41);
        sheets::Chart& phase = add_chart_at(summary, cursor.value(), kColumnA, 24.9, 14, kColumnA);
        build_class_error_chart(phase, data, phase_chart_spec(limits, true));
        return;
    }

    if (is_one_of(in.class_box, {"TPS", "TPZ", "TPX", "TPY"})) {
        cursor.set(18);
        copy_block(book, "b97:x113", summary, "b18");
    }
    cursor.set(summary_excitation_row(in));
    excitation_chart(in, book, cursor.value());
    if (is_one_of(in.ct_class, {"P", "PX", "PR"})) {
        cursor.set(kErrorCurveRow);
        error_curve_charts(book);
    }
}

}  // namespace reports
