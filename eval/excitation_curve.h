#pragma once
// The measured excitation curve as the evaluation reads it: three columns of 32-bit floats,
// highest point first, and the index of the last point.

#include <span>

namespace eval {

struct ExcitationCurve {
    std::span<const float> exc_ipeak;  // peak current (A)
    std::span<const float> exc_irms;   // rms current (A)
    std::span<const float> exc_urms;   // rms voltage (V)
    int uin = 0;                       // index of the last point
};

}  // namespace eval
