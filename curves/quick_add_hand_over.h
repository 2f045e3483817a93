#pragma once
// What the main window and the quick-add window hand each other: the snapshot of the curve
// taken when the window opens, and the points its OK hands back.

#include <array>
#include <cstdint>
#include <string>

namespace curves {

struct QuickAddHandOver {
    // The snapshot.
    std::int16_t va_uin = 0;
    std::array<float, 35> va_ipeak{}, va_irms{}, va_urms{};
    std::string va_ct_params;  // the standard
    std::array<float, 50> va_plot_amps{}, va_plot_volts{};
    // The points handed back.
    std::int16_t va_user_count = 0;
    std::array<double, 11> va_user_volts{}, va_user_amps{};
};

// The one hand-over of the program.
QuickAddHandOver& quick_add_hand_over();

}  // namespace curves
