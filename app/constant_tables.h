#pragma once
// The number tables the main window builds once at start-up and never changes: the standard
// rated primary currents. (The error limits of the metering classes and the candidate nameplate
// values tried for a "?" entry are the evaluation's: eval/class_limits.h,
// eval/nameplate_candidates.h.)

namespace app::tables {

inline constexpr double std_primary_currents[] = {1,  5,  10, 12, 12.5, 15, 16, 18, 20, 24, 25, 30,
                                                  32, 35, 36, 40, 48,   50, 60, 72, 75, 80, 100};

}  // namespace app::tables
