#include "sim/boards/ratio_sample.h"

#include <cmath>
#include <numbers>

namespace sim {

RatioSample ratio_sample(const CtModel& ct, double amplitude, double frequency) {
    RatioSample s;
    if (!(amplitude > 0.0) || !(frequency > 0.0)) {
        s.time_2 = static_cast<float>(0.5 / (frequency > 0.0 ? frequency : 50.0));
        return s;
    }
    // |U|^2 = E^2 + (R Im(E))^2 with Im lagging E by 90 degrees: solve for E by bisection.
    const double r = kSeriesResistanceOhm;
    double low = 0.0;
    double high = amplitude;
    for (int i = 0; i < 100; ++i) {
        const double e = 0.5 * (low + high);
        const double drop = r * ct.magnetising_current(e, frequency);
        if (e * e + drop * drop > amplitude * amplitude) {
            high = e;
        } else {
            low = e;
        }
    }
    const double emf = low;
    const double im = ct.magnetising_current(emf, frequency);
    // The output leads the current by 90 degrees less the angle of the drop.
    const double phi = std::numbers::pi / 2 - std::atan2(r * im, emf);
    const double period = 1.0 / frequency;
    s.current = static_cast<float>(im);
    s.time_1 = static_cast<float>(phi / (2 * std::numbers::pi) * period);
    s.time_2 = static_cast<float>(period / 2);
    s.emf = emf;
    return s;
}

}  // namespace sim
