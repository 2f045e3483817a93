#pragma once
// What the CT evaluation keeps on the main window between its steps and for the views, the
// report writers and the ratio evaluation that read it.

#include <array>
#include <cstdint>

#include "eval/error_curve.h"

namespace eval {

// The excitation page's plot and its cursor, and the operator's own excitation and error-curve
// points, as the evaluation leaves them for the cursor and point handlers of the curve views.
struct ExcitationView {
    std::int16_t plot_type = 0;        // 1: the excitation curve is shown
    std::int16_t cursor_tracking = 0;  // 1: the cursor follows the mouse
    std::int16_t add_to_excitation = 0;
    std::int16_t add_to_curve5 = 0;
    std::int16_t add_to_curve10 = 0;
    std::array<double, 51> exc_inductance{};  // per curve point (H), five decimals
    std::array<float, 51> plot_volts{};
    std::array<float, 51> plot_amps{};
    double axis_i_min = 0, axis_i_max = 0;
    std::int16_t cursor_x = 0;
    std::array<std::int32_t, 801> cursor_column{};  // colours under the cursor line
    double cursor_x_min = 0, cursor_x_max = 0;
    std::int16_t cursor_busy = 0;  // 1 while the readout boxes are written

    std::array<double, 12> user_volts{};
    std::array<double, 12> user_amps{};
    std::int16_t user_count = 0;
    std::array<double, 9> user5_m{}, user5_zl{}, user10_m{}, user10_zl{};
    std::int16_t user5_count = 0, user10_count = 0;
};

struct CtResults {
    ExcitationView view;

    // "?" completion: the class was chosen by the evaluation (read and cleared by the class
    // handler), the secondary current was guessed (read by the ratio evaluation), and the
    // ratio-test plan that a guessed class sets.
    std::int16_t class_guessed = 0;
    std::int16_t isn_guessed = 0;
    std::int16_t ratio_two_point = 0;
    std::int16_t lower_burden_mode = 0;

    // Where the last limiting EMF and Kssc were found (0 on the curve, 1 above, 2 below);
    // cleared after each display.
    std::int16_t emf_range_flag = 0;
    std::int16_t kssc_range_flag = 0;
    float kssc_value = 0;

    // The 10 % and 5 % error curves of the last evaluation; `last` is the index of the last
    // kept point (0 also for none).
    ErrorCurve curve10;
    ErrorCurve curve5;
};

}  // namespace eval
