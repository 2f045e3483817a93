#pragma once
// How the excitation run's stop ends the test it belonged to.

namespace testctl {

// By the running flags (its button, the sequencer, alarms, watchdogs), or quietly because the
// winding-resistance or demagnetisation stop that calls it tells the end itself.
enum class ExcitationRunEnd { ByRunningFlags, CallerTellsTheEnd };

}  // namespace testctl
