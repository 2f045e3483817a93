#pragma once
// What the three boards share inside the test set: the connected device and the state of the
// output that the waveform board drives. The voltage and current boards measure from it.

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
};

}  // namespace sim
