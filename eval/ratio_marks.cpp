/*
 * Judges a CT's ratio test in two separate steps. First metering_marks or protective_marks
 * compares the errors with the limits of the class and returns only the marks that apply, leaving
 * the others unset. Later ratio_verdict_of takes the marks' texts as they stand and forms the
 * verdict from those its rule names. The two steps share no state, so the marks have to be written
 * before the verdict is asked for.
 */
#include "eval/ratio_marks.h"

#include <cmath>
#include <vector>

#include "eval/class_limits.h"
#include "vb/vb.h"

namespace eval {

namespace {

constexpr int kGridCols = 7;

// Columns tested and the limit of each.
struct ColumnLimit {
    int col;
    double ratio;
    double phase;
};

// The grid's columns run from 1 % (column 2) up to 120 % of rated current (column 6); a class's
// limits from 120 % down.
std::vector<ColumnLimit> columns_of(const ClassLimits& c) {
    std::vector<ColumnLimit> cols;
    for (std::size_t i = 0; i < c.ratio.size(); ++i) {
        // The first limit belongs to column 6, the second to column 5 and so on; a column without
        // a limit is not tested.
        cols.push_back({kGridCols - 1 - static_cast<int>(i), c.ratio[i], c.phase[i]});
    }
    return cols;
}

// Classes 3 and 5: the 20 % and the 120 % column.
std::vector<ColumnLimit> columns_of(const RatioOnlyClass& c) {
    // The phase limit of 0 is only a filler. These columns must not be tested with the phase
    // member, as any displacement other than 0 would fail.
    return {{4, c.ratio, 0}, {6, c.ratio, 0}};
}

// The member pointer selects which limit applies, so one loop serves both grids. Row 2, column 4
// is cell 2 x 7 + 4 = 18. Row 2 is read even when no lower burden was tested; its empty cells
// count as 0 and pass.
bool cells_within(const CellReader& grid, const std::vector<ColumnLimit>& cols,
                  double ColumnLimit::*limit) {
    bool all = true;
    for (const ColumnLimit& c : cols) {
        for (int row : {1, 2}) {
            if (std::fabs(vb::Val(grid(row * kGridCols + c.col))) > c.*limit) all = false;
        }
    }
    return all;
}

bool magnitude_within(double value, double limit) {
    return std::fabs(value) <= limit;
}

bool is_protective_pair(std::string_view t) {
    return t == "P" || t == "PR";
}

enum class VerdictRule { None, PhaseAndRatio, RatioOnly, TurnsOnly };

// Has to agree with the marks the two marking functions set for the same type and accuracy. A rule
// that names a mark they leave unset would judge whatever text already stands there.
VerdictRule verdict_rule(std::string_view type, std::string_view accuracy) {
    if (type == "M") {
        for (const ClassLimits& c : kMeteringClasses) {
            if (accuracy == c.accuracy) return VerdictRule::PhaseAndRatio;
        }
        for (const RatioOnlyClass& c : kRatioOnlyClasses) {
            if (accuracy == c.accuracy) return VerdictRule::RatioOnly;
        }
        return VerdictRule::None;
    }
    if (is_protective_pair(type)) {
        if (accuracy == "5P") return VerdictRule::PhaseAndRatio;
        if (accuracy == "10P") return VerdictRule::RatioOnly;
        return VerdictRule::None;
    }
    if (type == "PX" || type == "PXR" || type == "TPS") return VerdictRule::TurnsOnly;
    if (type == "TPX" || type == "TPY" || type == "TPZ") return VerdictRule::PhaseAndRatio;
    return VerdictRule::None;
}

}  // namespace

RatioMarks metering_marks(std::string_view accuracy, const CellReader& ratio_grid,
                          const CellReader& phase_grid) {
    RatioMarks marks;
    for (const ClassLimits& c : kMeteringClasses) {
        if (c.accuracy != accuracy) continue;
        const std::vector<ColumnLimit> cols = columns_of(c);
        marks.ratio_error = cells_within(ratio_grid, cols, &ColumnLimit::ratio);
        marks.phase = cells_within(phase_grid, cols, &ColumnLimit::phase);
        return marks;
    }
    // The phase mark stays unset here, so the caller leaves the existing one alone.
    for (const RatioOnlyClass& c : kRatioOnlyClasses) {
        if (c.accuracy == accuracy) {
            marks.ratio_error = cells_within(ratio_grid, columns_of(c), &ColumnLimit::ratio);
        }
    }
    return marks;
}

// The accuracy matters only for "P" and "PR", where a value other than "5P" or "10P" sets no mark.
// For the rest the type alone fixes the limits: a turns-ratio error of 0.6 % fails "PX" but passes
// "PXR".
RatioMarks protective_marks(std::string_view ct_type, std::string_view accuracy, double ratio_error,
                            double phase, double turns_ratio_error) {
    RatioMarks marks;
    if (is_protective_pair(ct_type)) {
        if (accuracy == "5P") {
            marks.ratio_error = magnitude_within(ratio_error, 1.0);
            marks.phase = magnitude_within(phase, 60);
        } else if (accuracy == "10P") {
            marks.ratio_error = magnitude_within(ratio_error, 3.0);
        }
    } else if (ct_type == "PX" || ct_type == "TPS") {
        marks.turns_ratio = magnitude_within(turns_ratio_error, 0.25);
    } else if (ct_type == "PXR") {
        marks.turns_ratio = magnitude_within(turns_ratio_error, 1.0);
    } else if (ct_type == "TPX") {
        marks.ratio_error = magnitude_within(ratio_error, 0.5);
        marks.phase = magnitude_within(phase, 30);
    } else if (ct_type == "TPY") {
        marks.ratio_error = magnitude_within(ratio_error, 1.0);
        marks.phase = magnitude_within(phase, 60);
    } else if (ct_type == "TPZ") {
        // The phase of a TPZ core is judged signed within its band.
        marks.ratio_error = magnitude_within(ratio_error, 1.0);
        // The band is 180 ± 18 minutes with both ends included, so -180 fails.
        marks.phase = phase >= 162 && phase <= 198;
    }
    return marks;
}

// Any text but "√" counts as a failure, an empty mark included. Marks outside the rule are
// ignored: "10P" with ratio "√" and phase "×" still gives 1.
std::optional<int> ratio_verdict_of(std::string_view ct_type, std::string_view accuracy,
                                    std::string_view phase_mark, std::string_view ratio_mark,
                                    std::string_view turns_mark) {
    auto pass = [](std::string_view mark) { return mark == kPassMark; };
    switch (verdict_rule(ct_type, accuracy)) {
        case VerdictRule::PhaseAndRatio:
            return pass(phase_mark) && pass(ratio_mark) ? 1 : 2;
        case VerdictRule::RatioOnly:
            return pass(ratio_mark) ? 1 : 2;
        case VerdictRule::TurnsOnly:
            return pass(turns_mark) ? 1 : 2;
        case VerdictRule::None:
            return std::nullopt;
    }
    // Every enumerator returns inside the switch; this line only gives the function a result on
    // all paths.
    return std::nullopt;
}

}  // namespace eval
