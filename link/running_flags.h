#pragma once
// The running and pending flags of the window's tests, as the pure rules read them: the stop
// orders (link/stop_orders.h) and the hot keys (app/hot_keys.h) look at this one struct.

#include <cstdint>

namespace zlink {

struct RunningFlags {
    std::int16_t auto_running = 0;
    std::int16_t fast_ratio_phase = 0;  // any value but 0 counts as running
    std::int16_t ratio_running = 0;
    std::int16_t excitation_running = 0;
    std::int16_t rct_running = 0;
    std::int16_t demag_running = 0;
    std::int16_t burden_running = 0;
    std::int16_t pt_polarity_running = 0;
    std::int16_t pt_ratio_running = 0;
    std::int16_t pt_excitation_running = 0;
    // Starts that wait for the current board's acknowledgement, and the excitation run's start
    // (from its start until its stop).
    std::int16_t auto_start_pending = 0;
    std::int16_t excitation_started = 0;
    std::int16_t excitation_start_pending = 0;
    std::int16_t burden_start_pending = 0;
    std::int16_t pt_start_pending = 0;
    std::int16_t polarity_running = 0;
};

}  // namespace zlink
