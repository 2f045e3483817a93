#pragma once
// The stop orders: when something other than the operator ends a test, the stop command of the
// test that runs is called, chosen by testing the running flags in an order that belongs to
// the caller. The first flag that is set wins; with none set nothing is called.

#include "link/running_flags.h"

namespace zlink {

enum class StopOrder {
    // Every abnormal end: a board's alarm (protection, wiring, low inductance, zero current), a
    // run-time error in a receive handler, a failed reading, a stray identity reply, and
    // shutdown. The outermost test goes first (its stop ends what it holds open), and a start
    // that still waits for its acknowledgement counts as running.
    Error,
    CurveEnd,   // end of the excitation curve (excitation already ended by then)
    AlarmTail,  // last step of the excitation-family stop while an alarm stops the output
    // The ratio evaluation's plausibility limit (a turns ratio the model cannot have): the
    // sequence's stop, else the ratio test's.
    RatioLimit,
};

// The stop commands, by their button; Polarity is the stop of the CT polarity test on its own
// (it has no button: F3 and the abnormal ends call it).
enum class StopCommand { None, C5, C13, C14, C16, C18, C20, C24, Polarity };

StopCommand choose_stop(StopOrder order, const RunningFlags& flags);

}  // namespace zlink
