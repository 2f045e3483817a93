#pragma once
// The curve views' own state on the main window: the curve drawn on the plot, its cursor, and
// the operator's own excitation and error-curve points.

#include <array>
#include <cstdint>

namespace curves {

struct CurveViewState {
    std::int16_t cursor_ticks = 0;  // auto-repeat of the curve-cursor buttons
    std::int16_t table_view = 0;    // 0: the next curve-button click shows the curve

    // The curve on the plot: 0 none, 1 excitation curve, 2 10 % error curve, 3 5 % error curve.
    std::int16_t plot_type = 0;
    std::int16_t cursor_tracking = 0;  // 1: the cursor follows the mouse
    // The list that the next manual point joins.
    std::int16_t add_to_excitation = 0;
    std::int16_t add_to_curve5 = 0;
    std::int16_t add_to_curve10 = 0;

    // The excitation plot's cursor state.
    std::array<float, 51> plot_volts{};
    std::array<float, 51> plot_amps{};
    double axis_i_min = 0, axis_i_max = 0;
    std::int16_t cursor_x = 0;
    std::uint64_t cursor_line = 0;  // the picture's id of the drawn cursor line (0: none)
    double cursor_x_min = 0, cursor_x_max = 0;
    std::int16_t cursor_busy = 0;  // 1 while the readout boxes are written

    // The largest and smallest ZL of the error curves as their views last computed them.
    float curve10_zl_max = 0, curve10_zl_min = 0;
    float curve5_zl_max = 0, curve5_zl_min = 0;

    // The operator's own points: excitation (volts, amps) and the two error curves (m, ZL).
    std::array<double, 12> user_volts{};
    std::array<double, 12> user_amps{};
    std::int16_t user_count = 0;
    std::array<double, 9> user5_m{}, user5_zl{}, user10_m{}, user10_zl{};
    std::int16_t user5_count = 0, user10_count = 0;
};

}  // namespace curves
