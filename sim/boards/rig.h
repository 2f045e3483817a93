#pragma once
// What the three boards share inside the test set: the connected device and the state of the
// output that the waveform board drives. The voltage and current boards measure from it.

#include <functional>

#include "sim/boards/device_under_test.h"
#include "sim/boards/sequence_settings.h"

namespace sim {

struct Rig {
    DeviceUnderTest dut{};

    bool output_on = false;
    double amplitude = 0.0;       // amplitude word last set on the waveform board
    double frequency = 50.0;      // output frequency word
    double polarity_drive = 0.0;  // amplitude of the polarity pulse while a polarity test runs

    SequenceSettings sequences{};
    double burden_current = 0.0;    // current through the burden while the burden test runs [A]
    double pt_primary_drive = 0.0;  // voltage on the PT primary during its ratio step [V]
    // The DC winding-resistance stage: the current the current board drives through the
    // winding (0: none) and the resistance of the leads in the loop besides the winding.
    double dc_current = 0.0;
    double dc_lead_ohm = 0.2;
    // The boards' internal line: the waveform board tells the current board that the program
    // closed the DC voltage stage.
    std::function<void()> dc_stage_done;
};

}  // namespace sim
