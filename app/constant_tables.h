#pragma once
// The number tables the main window builds once at start-up and never changes: the standard
// rated primary currents and the candidate nameplate values tried for a "?" entry. (The error
// limits of the metering classes are the evaluation's: eval/class_limits.h.)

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

}  // namespace app::tables
