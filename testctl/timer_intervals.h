#pragma once
// The intervals of the main window's watchdog and usage timers (their layout gives them;
// a test holds the layout to these names).

namespace testctl {

inline constexpr int START_ACK_TIMEOUT_MS = 2000;     // Timer3: a start pair is acknowledged
inline constexpr int RCT_VOLTAGE_TIMEOUT_MS = 10000;  // Timer4: the winding-resistance voltage
inline constexpr int FAST_RATIO_TIMEOUT_MS = 12000;   // Timer5: the fast ratio answers
inline constexpr int IDENTITY_TIMEOUT_MS = 500;       // Timer6: the instrument's identity
inline constexpr int USAGE_MINUTE_MS = 60000;         // Timer7: one minute of the usage log

}  // namespace testctl
