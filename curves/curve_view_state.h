#pragma once
// The curve views' own state on the main window.

#include <cstdint>

namespace curves {

struct CurveViewState {
    std::int16_t cursor_ticks = 0;  // auto-repeat of the curve-cursor buttons
    std::int16_t table_view = 0;    // 0: the next curve-button click shows the curve
};

}  // namespace curves
