#pragma once
// The arithmetic of one point of the excitation curve once the curve is complete.

namespace zlink {

// The crest factors a sine-driven core can show: peak / rms from 1.414 to 10, both included.
inline constexpr float kLowestCrestFactor = 1.414f;
inline constexpr float kHighestCrestFactor = 10.0f;

// The rms current to keep for a point measured with `peak_amps` and `rms_amps`. The crest
// factor is rounded to a 32-bit float before it is compared; outside the range above the
// measured rms value is no reading of the core and the rms current is taken from the peak
// (peak / 1.414). An rms current of 0 raises the run-time error of the division.
float crest_corrected_rms(float peak_amps, float rms_amps);

}  // namespace zlink
