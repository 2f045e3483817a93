#pragma once
// Knee point of the excitation curve by the rule of the standard in force.
//
// "ANSI30" and "ANSI45" take the lowest voltage from which the slope of voltage over current on
// logarithmic axes stays at or below 0.5 or 1; every other standard the lowest voltage from
// which a 10 % rise of the voltage raises the current by 50 % or more. Both scan a grid of
// 0.1 % voltage steps from the lowest measured voltage; a stretch of the criterion that breaks
// off higher up is kept only as the fallback for a scan that ends without one. "60044-6" reads
// the peak current column, every other standard the rms column.

#include <string_view>

#include "eval/excitation_curve.h"

namespace eval {

struct KneePoint {
    double ug = 0.0;  // knee voltage (V rms)
    double ig = 0.0;  // knee current (A; peak for "60044-6", else rms)

    bool exists() const { return ug != 0.0 || ig != 0.0; }
};

// The knee, or (0, 0) when the curve has none. A curve that the scan cannot read (a lowest
// voltage not above 0, values that are not finite numbers, uin beyond the columns, an
// arithmetic fault of the interpolation) also gives (0, 0). A voltage measured twice is read
// once (the lower point kept), and a grid step without a ratio or a slope (an interpolated
// current of 0, two equal currents in the slope rule) is passed over, so neither loses the knee.
KneePoint uig(const ExcitationCurve& curve, std::string_view standard);

}  // namespace eval
