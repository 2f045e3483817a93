#pragma once
// The number tables the main window builds once at start-up and never changes: the standard
// rated primary currents, the candidate nameplate values tried for a "?" entry and the error
// limits of the metering classes (IEC 60044-1), each list from the highest test point down:
// 120 %, 100 %, 20 %, 5 % and, for the S classes, 1 % of rated current.

#include <span>
#include <string_view>

#include "eval/class_guess.h"

namespace app::tables {

inline constexpr double std_primary_currents[] = {1,  5,  10, 12, 12.5, 15, 16, 18, 20, 24, 25, 30,
                                                  32, 35, 36, 40, 48,   50, 60, 72, 75, 80, 100};

// Candidate burdens (VA), accuracy limit factors and instrument security factors.
inline constexpr double va_candidates_long[] = {1,    2,  2.5,  5,  7.5, 10, 12.5, 15,
                                                17.5, 20, 22.5, 30, 45,  50, 60};
inline constexpr double va_candidates_short[] = {1,    2,  2.5,  5,  7.5,  10,
                                                 12.5, 15, 17.5, 20, 22.5, 30};
inline constexpr double ansi_relay_va[] = {25, 50, 100, 200};
inline constexpr double ansi_meter_va[] = {2.5, 5, 12.5, 22.5};
inline constexpr double alf_candidates[] = {5, 10, 15, 20, 30};
inline constexpr double fs_candidates[] = {1, 1.5, 2, 5, 10, 15, 20, 30};

// Ratio-error limits in percent.
inline constexpr double limit_ratio_01[] = {0.1, 0.1, 0.2, 0.4};
inline constexpr double limit_ratio_02[] = {0.2, 0.2, 0.35, 0.75};
inline constexpr double limit_ratio_02s[] = {0.2, 0.2, 0.2, 0.35, 0.75};
inline constexpr double limit_ratio_05[] = {0.5, 0.5, 0.75, 1.5};
inline constexpr double limit_ratio_05s[] = {0.5, 0.5, 0.5, 0.75, 1.5};
inline constexpr double limit_ratio_1[] = {1, 1, 1.5, 3};
// Phase-displacement limits in minutes of arc.
inline constexpr double limit_phase_01[] = {5, 5, 8, 15};
inline constexpr double limit_phase_02[] = {10, 10, 15, 30};
inline constexpr double limit_phase_02s[] = {10, 10, 10, 15, 30};
inline constexpr double limit_phase_05[] = {30, 30, 45, 90};
inline constexpr double limit_phase_05s[] = {30, 30, 30, 45, 90};
inline constexpr double limit_phase_1[] = {60, 60, 90, 180};

// The metering classes in the order the class guess tries them (the most accurate first, an S
// class before its plain class), with their index in the class box's list.
inline constexpr eval::ClassLimitTable metering_class_order = {{
    {limit_ratio_01, limit_phase_01, 1},
    {limit_ratio_02s, limit_phase_02s, 5},
    {limit_ratio_02, limit_phase_02, 2},
    {limit_ratio_05s, limit_phase_05s, 6},
    {limit_ratio_05, limit_phase_05, 3},
    {limit_ratio_1, limit_phase_1, 4},
}};

}  // namespace app::tables
