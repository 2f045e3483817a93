#pragma once
// The candidate nameplate values that the evaluation tries for a "?" entry, the one table that
// the completion rules and the window's start-up read: rated burdens (VA), accuracy limit
// factors and instrument security factors, each rising.

namespace eval::candidates {

inline constexpr double va_long[] = {1,    2,  2.5,  5,  7.5, 10, 12.5, 15,
                                     17.5, 20, 22.5, 30, 45,  50, 60};
inline constexpr double va_short[] = {1, 2, 2.5, 5, 7.5, 10, 12.5, 15, 17.5, 20, 22.5, 30};
inline constexpr double ansi_relay_va[] = {25, 50, 100, 200};
inline constexpr double ansi_meter_va[] = {2.5, 5, 12.5, 22.5};
inline constexpr double alf[] = {5, 10, 15, 20, 30};
inline constexpr double fs[] = {1, 1.5, 2, 5, 10, 15, 20, 30};

}  // namespace eval::candidates
