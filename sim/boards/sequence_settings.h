#pragma once
// How the simulated set plays the burden and PT sequences: which board reports that the
// measurement may be taken, and the levels it drives.

namespace sim {

enum class ReadyFrom { Waveform, Current };

struct SequenceSettings {
    ReadyFrom burden_ready = ReadyFrom::Current;  // WAVE_BURDEN_READY or CUR_BURDEN_READY
    ReadyFrom pt_ready = ReadyFrom::Waveform;     // WAVE_PT_READY or CUR_PT_READY
    // The waveform board also reports the PT primary voltage it applies (its marker and value
    // right after its ready code); without it the program takes the nominal level.
    bool pt_primary_marker = false;
    double burden_test_amps = 5.0;    // current the burden test drives through the burden [A]
    double pt_primary_volts = 120.0;  // voltage on the PT primary during the ratio step [V]
};

}  // namespace sim
