/*
 * Draws the ratio-error and phase-error charts, in one form for classes with limit curves and
 * another for a single limit point. For the curve form, a plan function gathers ranges, names and
 * colours, and build_class_error_chart turns that plan into series without knowing which kind of
 * error it draws. The single-point form chooses its cells directly from its arguments. In both
 * forms limits are added before measurements, and the order matters because series are later
 * addressed by their number in the chart.
 */
#include "reports/pages/error_charts.h"

#include "sheets/range.h"
#include "sheets/worksheet.h"

namespace reports {
namespace {

constexpr int kRatedColor = 21;
constexpr int kLowerBurdenColor = 1;

// Lets a plan be filled in one expression when the class has no limits: the field is read only if
// the optional holds a row.
const char* or_null(const std::optional<ClassLimitRows>& l, const char* ClassLimitRows::*field) {
    return l ? (*l).*field : nullptr;
}

}  // namespace

// The cast is needed because range() is called on a non-const sheet; the cell is only read. The
// test is on the cell's text, so a cell showing 0 is not empty.
bool cell_empty(const sheets::Worksheet& data, const char* cell) {
    return const_cast<sheets::Worksheet&>(data).range(cell).text().empty();
}

// With no limit row the ranges are null and the names empty, and has_limits is false, which keeps
// build_class_error_chart from using them.
ClassChartPlan ratio_chart_plan(const std::optional<ClassLimitRows>& limits) {
    ClassChartPlan s{
        {"比差图表", "额定电流%", "电流偏差[%]"},
        or_null(limits, &ClassLimitRows::ratio_x),
        or_null(limits, &ClassLimitRows::ratio_upper),
        or_null(limits, &ClassLimitRows::ratio_lower),
        "c340",
        "d340",
        limits ? limits->upper_name() : "",
        limits ? limits->lower_name() : "",
        limits.has_value(),
        {"b57", "D55:H55", "d57:h57", "e57", nullptr, kRatedColor},
        {"b58", "D55:H55", "d58:h58", "e58", nullptr, kLowerBurdenColor},
    };
    return s;
}

ClassChartPlan phase_chart_plan(const std::optional<ClassLimitRows>& limits, bool summary) {
    // The report plots the measured phase over the phase limits' X row; the summary over the
    // template's X row of the phase grid, naming the series through I340 and J340.
    const char* x = summary ? "D61:H61" : kPhaseLimitX;
    // A class can have ratio limits but no phase limits: class 3 is found in the table, yet its
    // phase_upper is null, so its phase chart shows measurements only.
    const bool limited = limits && limits->phase_upper;
    return {
        {"角差图表", "额定电流%", "角度偏差[分]"},
        limited ? kPhaseLimitX : nullptr,
        limited ? limits->phase_upper : nullptr,
        limited ? limits->phase_lower : nullptr,
        "g340",
        "h340",
        limited ? limits->upper_name() : "",
        limited ? limits->lower_name() : "",
        limited,
        {"b63", x, "d63:h63", "e63", summary ? "i340" : nullptr, kRatedColor},
        {"b64", x, "d64:h64", "e64", summary ? "j340" : nullptr, kLowerBurdenColor},
    };
}

void build_class_error_chart(sheets::Chart& chart, sheets::Worksheet& data,
                             const ClassChartPlan& plan) {
    // Numbers are kept instead of references, so styling after the last new_series does not depend
    // on earlier references staying valid. They count from 1: the size is taken after the series
    // is added.
    std::vector<int> limit_series;
    if (plan.has_limits) {
        const std::pair<const char*, std::pair<const char*, const std::string*>> limits[] = {
            {plan.limit_upper, {plan.upper_name_cell, &plan.upper_name}},
            {plan.limit_lower, {plan.lower_name_cell, &plan.lower_name}}};
        for (const auto& [values, name] : limits) {
            sheets::Series& s = chart.new_series();
            s.x_values = data_range(data, plan.limit_x);
            s.values = data_range(data, values);
            write_text(data, name.first, *name.second);
            s.name = data.range(name.first).text();
            limit_series.push_back(static_cast<int>(chart.series.size()));
        }
    }
    std::vector<std::pair<int, const MeasuredRow*>> measured;
    for (const MeasuredRow* row : {&plan.rated, &plan.lower_burden}) {
        // A burden that was not entered gets no series, and the next one moves up: with two limits
        // and no rated burden, the lower burden is series 3.
        if (cell_empty(data, row->burden_cell)) continue;
        sheets::Series& s = chart.new_series();
        s.x_values = data_range(data, row->x);
        s.values = data_range(data, row->values);
        const std::string name = data.range(row->burden_cell).text() + "VA";
        // With a name cell the legend text also lands on the data sheet, for example "10VA" in
        // I340; without one the sheet is left unchanged.
        if (row->name_cell) {
            write_text(data, row->name_cell, name);
            s.name = data.range(row->name_cell).text();
        } else {
            s.name = name;
        }
        measured.emplace_back(static_cast<int>(chart.series.size()), row);
    }
    error_chart_look(chart, plan.titles);
    for (int n : limit_series) limit_series_look(chart.series_at(n));
    for (const auto& [n, row] : measured) {
        // A row with a burden but no test value keeps its series and legend entry, but not the
        // coloured line.
        if (!cell_empty(data, row->test_cell))
            measured_series_look(chart.series_at(n), row->color_index);
    }
}

// For a phase chart with a limit, the limit must have a phase cell unless the class is TPZ,
// because the cell is used without a null test.
void build_single_point_chart(sheets::Chart& chart, sheets::Worksheet& data,
                              const std::optional<SinglePointLimit>& limit,
                              const std::string& class_box, bool phase) {
    if (limit) {
        const std::string upper = std::string("+") + limit->name;
        const std::string lower = std::string("-") + limit->name;
        sheets::Series& up = chart.new_series();
        up.x_values = data_range(data, kSinglePointX);
        sheets::Series* down = nullptr;
        // This case comes first because TPZ has no phase cell to read. Both of its limits are
        // positive, so the lower one is not the upper one negated.
        if (phase && class_box == "TPZ") {
            up.values = numbers(kTpzPhaseUpper);
            up.name = upper;
            down = &chart.new_series();
            down->values = numbers(kTpzPhaseLower);
        } else {
            const char* cell = phase ? limit->phase_cell : limit->ratio_cell;
            up.values = data_range(data, cell);
            up.name = upper;
            // The lower limit is the negated value read now (an empty cell gives 0).
            const sheets::CellValue v = data.range(cell).value();
            const double magnitude = std::holds_alternative<double>(v) ? std::get<double>(v) : 0;
            down = &chart.new_series();
            // A cell holding 5 gives limits of 5 and -5. The upper one refers to the cell, while
            // the lower one is a fixed number that does not follow a later change of the cell.
            down->values = numbers(-magnitude);
        }
        down->x_values = data_range(data, kSinglePointX);
        down->name = lower;
    }
    // The measured point is added with or without limits, as series 3 or series 1. It shares the X
    // cell of the limits, so the points stand in one vertical line and can be compared directly.
    sheets::Series& measured = chart.new_series();
    measured.x_values = data_range(data, kSinglePointX);
    measured.values = data_range(data, phase ? "g63" : "g57");
    measured.name = data.range(phase ? "b63" : "b57").text() + "VA";
    measured.marker_size = 8;
    error_chart_look(chart, {phase ? "角差图表" : "比差图表", "额定电流%",
                             phase ? "角度偏差 [分]" : "电流偏差[%]"});
}

}  // namespace reports
