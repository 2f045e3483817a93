#pragma once
// What the current board reports of the ratio stage for the output level the waveform board
// drives: the CT's magnetising current and the two phase times that give the angle between the
// output voltage and that current. The output reaches the winding through the set's series
// resistance, so the winding's EMF is the output less the drop of the magnetising current,
// which lags the EMF by a quarter period.

#include "sim/boards/ct_model.h"

namespace sim {

inline constexpr double kSeriesResistanceOhm = 11.0;  // between the output and the winding

struct RatioSample {
    float current = 0;  // magnetising current [A rms]
    float time_1 = 0;   // with time_2: the phase of the output against the current
    float time_2 = 0;
    double emf = 0;  // EMF on the winding [V rms]
};

// The sample at output amplitude `amplitude` [V rms] and the frequency word `frequency`.
RatioSample ratio_sample(const CtModel& ct, double amplitude, double frequency);

}  // namespace sim
