/*
 * Lays out the ratio and phase result grids and formats the values shown in and beside them.
 * result_cells pairs each grid cell with an index into the error arrays, and the caller passes the
 * value at that index to the cell text functions. The same two-point flag has to go to both steps,
 * since it selects the layout as well as the format.
 */
#include "eval/ratio_display.h"

#include "eval/class_rounding.h"
#include "eval/single.h"
#include "vb/vb.h"

namespace eval {

namespace {

bool shows_one_percent(std::string_view accuracy) {
    return accuracy == "0.2S" || accuracy == "0.5S";
}

float class_number(std::string_view accuracy) {
    return static_cast<float>(vb::Val(accuracy));
}

}  // namespace

std::vector<ResultCell> result_cells(bool two_point, bool lower_burden_mode,
                                     std::string_view accuracy) {
    if (two_point) return {{1, 5, 1}};
    std::vector<ResultCell> cells;
    // Indices run against the columns: column 6 takes index 0 in row 1 and 5 in row 2, column 2
    // takes 4 and 9.
    for (int col = 2; col <= 6; ++col) {
        if (col == 2 && !shows_one_percent(accuracy)) continue;
        cells.push_back({1, col, 6 - col});
        if (lower_burden_mode) cells.push_back({2, col, 11 - col});
    }
    return cells;
}

std::string ratio_cell_text(float value, bool two_point, bool rounding, std::string_view accuracy) {
    if (two_point) return vb::Format(static_cast<double>(value), "#0.000");
    if (rounding) {
        return vb::Format(static_cast<double>(round_ratio_error(class_number(accuracy), value)),
                          accuracy == "1" ? "#0.0" : "#0.00");
    }
    return vb::Format(vb::truncate_thousandths(value), "#0.000");
}

std::string phase_cell_text(float value, bool two_point, bool rounding, std::string_view accuracy) {
    if (two_point) return vb::Format(static_cast<double>(value), "#0.00");
    if (rounding) {
        return vb::Format(static_cast<double>(round_phase_error(class_number(accuracy), value)),
                          accuracy == "0.1" ? "#0.0" : "#0");
    }
    // The cut comes before the two-decimal format, which still rounds: 1.2379 becomes 1.237 and
    // shows as "1.24".
    return vb::Format(vb::truncate_thousandths(value), "#0.00");
}

std::string phase_summary_text(float phase_100) {
    return vb::Format(vb::truncate_thousandths(phase_100), "#0.000");
}

// The difference is formed in double and narrowed only as a percentage: 1002 against 1000 gives
// "0.200".
std::string turns_ratio_error_text(float turns_ratio, float rated_ratio) {
    const double difference = static_cast<double>(turns_ratio) - rated_ratio;
    return vb::Format(
        static_cast<double>(to_single(vb::checked_div(difference, rated_ratio) * 100)), "#0.000");
}

}  // namespace eval
