#pragma once
// The stop orders: when something other than the operator ends a test, the stop command of the
// test that runs is called, chosen by testing the running flags in an order that belongs to
// the caller. The first flag that is set wins; with none set nothing is called.

#include <cstdint>

namespace zlink {

enum class StopOrder {
    Wiring,      // waveform board's wiring alarm (burden, fast ratio and PT ratio not tested)
    Protection,  // waveform board's protection alarms
    Inductance,  // current board's low-inductance alarm (fast ratio not tested)
    CurveEnd,    // end of the excitation curve (excitation already ended by then)
    Error,       // run-time error in a receive handler, and shutdown
    AlarmTail,   // last step of the excitation-family stop while an alarm stops the output
};

// The stop commands, by their button.
enum class StopCommand { None, C5, C13, C14, C16, C18, C20, C24 };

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
};

StopCommand choose_stop(StopOrder order, const RunningFlags& flags);

}  // namespace zlink
