#pragma once
// The error charts: ratio error and phase displacement of a CT against the percentage of rated
// current, between the limits of its class. The metering-class chart (limit curves from the
// class limit rows, up to two measured burdens) serves the report sheet and the summary sheet;
// the single-point chart serves the report's protective and transient classes.

#include <optional>
#include <string>

#include "reports/pages/chart_frame.h"
#include "reports/pages/class_limits.h"

namespace sheets {
class Worksheet;
}

namespace reports {

struct MeasuredRow {
    const char* burden_cell;  // "b57": the series exists only when it is not empty
    const char* x;            // "D55:H55"
    const char* values;       // "d57:h57"
    const char* test_cell;    // "e57": the line is formatted only when it is not empty
    const char* name_cell;    // where the name is written first, or null: named directly
    int color_index;
};

struct ClassChartPlan {
    ErrorChartTitles titles;
    // The class's limit curves: X, upper and lower ranges, and the cells the names go into.
    const char* limit_x;
    const char* limit_upper;
    const char* limit_lower;
    const char* upper_name_cell;
    const char* lower_name_cell;
    std::string upper_name;
    std::string lower_name;
    bool has_limits;
    MeasuredRow rated;
    MeasuredRow lower_burden;
};

// The ratio-error and the phase-displacement chart plans of a metering class (limits absent
// when the accuracy text names no class).
ClassChartPlan ratio_chart_plan(const std::optional<ClassLimitRows>& limits);
ClassChartPlan phase_chart_plan(const std::optional<ClassLimitRows>& limits, bool summary);

// Fills a new chart: limit series, measured series, look. Only the series that were made are
// formatted, so an unknown class or a second burden without a first one leaves no series
// unformatted by mistake and addresses none that is missing.
void build_class_error_chart(sheets::Chart& chart, sheets::Worksheet& data,
                             const ClassChartPlan& plan);

// The single-point chart of a protective or transient class (`phase` for the phase chart).
void build_single_point_chart(sheets::Chart& chart, sheets::Worksheet& data,
                              const std::optional<SinglePointLimit>& limit,
                              const std::string& class_box, bool phase);

// A data-sheet cell counts as empty when its value as text is "".
bool cell_empty(const sheets::Worksheet& data, const char* cell);

}  // namespace reports
