#include "eval/ratio_marks.h"

#include <array>
#include <cmath>
#include <vector>

#include "vb/vb.h"

namespace eval {

namespace {

constexpr int kGridCols = 7;

struct MeteringLimit {
    std::string_view accuracy;
    int first_col;                // columns first_col..6, or only 4 and 6 for classes 3 and 5
    std::array<double, 5> ratio;  // from first_col on
    std::array<double, 5> phase;  // empty (0) for classes without phase limits
    bool has_phase;
    bool sparse;  // classes 3 and 5: only the 20 % and the top column
};

constexpr MeteringLimit kMeteringLimits[] = {
    {"0.2S", 2, {0.75, 0.35, 0.2, 0.2, 0.2}, {30, 15, 10, 10, 10}, true, false},
    {"0.5S", 2, {1.5, 0.75, 0.5, 0.5, 0.5}, {90, 45, 30, 30, 30}, true, false},
    {"0.1", 3, {0.4, 0.2, 0.1, 0.1}, {15, 8, 5, 5}, true, false},
    {"0.2", 3, {0.75, 0.35, 0.2, 0.2}, {30, 15, 10, 10}, true, false},
    {"0.5", 3, {1.5, 0.75, 0.5, 0.5}, {90, 45, 30, 30}, true, false},
    {"1", 3, {3.0, 1.5, 1.0, 1.0}, {180, 90, 60, 60}, true, false},
    {"3", 4, {3.0, 3.0}, {}, false, true},
    {"5", 4, {5.0, 5.0}, {}, false, true},
};

// Columns tested and the limit of each.
struct ColumnLimit {
    int col;
    double ratio;
    double phase;
};

std::vector<ColumnLimit> columns_of(const MeteringLimit& m) {
    std::vector<ColumnLimit> cols;
    if (m.sparse) {
        cols.push_back({4, m.ratio[0], 0});
        cols.push_back({6, m.ratio[1], 0});
        return cols;
    }
    for (int c = m.first_col; c <= 6; ++c) {
        const auto i = static_cast<std::size_t>(c - m.first_col);
        cols.push_back({c, m.ratio[i], m.phase[i]});
    }
    return cols;
}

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

VerdictRule verdict_rule(std::string_view type, std::string_view accuracy) {
    if (type == "M") {
        for (std::string_view c : {"0.1", "0.2", "0.5", "1", "0.2S", "0.5S"}) {
            if (accuracy == c) return VerdictRule::PhaseAndRatio;
        }
        if (accuracy == "3" || accuracy == "5") return VerdictRule::RatioOnly;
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
    for (const MeteringLimit& m : kMeteringLimits) {
        if (m.accuracy != accuracy) continue;
        const std::vector<ColumnLimit> cols = columns_of(m);
        marks.ratio_error = cells_within(ratio_grid, cols, &ColumnLimit::ratio);
        if (m.has_phase) marks.phase = cells_within(phase_grid, cols, &ColumnLimit::phase);
        break;
    }
    return marks;
}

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
        marks.phase = phase >= 162 && phase <= 198;
    }
    return marks;
}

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
    return std::nullopt;
}

}  // namespace eval
