#pragma once
// What the three boards share inside the test set: the connected device and the state of the
// output that the waveform board drives. The voltage and current boards measure from it.

#include "sim/boards/device_under_test.h"

namespace sim {

struct Rig {
    DeviceUnderTest dut{};

    bool output_on = false;
    double amplitude = 0.0;       // amplitude word last set on the waveform board
    double frequency = 50.0;      // output frequency word
    double polarity_drive = 0.0;  // amplitude of the polarity pulse while a polarity test runs
};

}  // namespace sim
