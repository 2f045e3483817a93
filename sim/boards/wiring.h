#pragma once

namespace sim {

// How the device under test is connected to the test set.
enum class Wiring {
    Correct,   // terminals as marked: a CT reads subtractive
    Reversed,  // one winding the wrong way round: additive
    Open,      // a winding not connected: no polarity, no secondary signal
};

// +1, -1 or 0: the sign a secondary quantity gets from the wiring.
constexpr double wiring_sign(Wiring w) {
    return w == Wiring::Correct ? 1.0 : w == Wiring::Reversed ? -1.0 : 0.0;
}

}  // namespace sim
