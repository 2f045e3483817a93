#include "eval/excitation_plot.h"

#include <cmath>
#include <cstddef>

#include "vb/vb.h"

namespace eval {

double DecadeRange::decades() const {
    return std::log10(max / min);
}

std::optional<DecadeRange> decade_range(std::span<const float> values) {
    double lowest = 0;
    double highest = 0;
    for (const float v : values) {
        if (!(v > 0) || !std::isfinite(v)) continue;
        if (lowest == 0 || v < lowest) lowest = v;
        if (v > highest) highest = v;
    }
    if (lowest == 0) return std::nullopt;
    DecadeRange r{100, 0.01};
    while (lowest < r.min) r.min /= 10;
    while (highest > r.max) r.max *= 10;
    if (!(r.min > 0) || !(r.max > r.min) || !std::isfinite(r.max)) return std::nullopt;
    return r;
}

double axis_offset(double value, const DecadeRange& range, double span) {
    return span * std::log(std::fabs(value / range.min)) /
           std::log(std::fabs(range.max / range.min));
}

int decade_step(const DecadeRange& range, double span) {
    const double exact = span / range.decades();
    const int step = std::fabs(exact) <= 32767 ? vb::CInt(exact) : 1;
    return step < 1 ? 1 : step;
}

std::optional<CursorReadout> cursor_readout(std::span<const float> volts,
                                            std::span<const float> amps, int last,
                                            const DecadeRange& current_range, double x) {
    if (last < 0 || static_cast<std::size_t>(last) >= volts.size() ||
        static_cast<std::size_t>(last) >= amps.size())
        return std::nullopt;
    const double ic = current_range.min * std::pow(current_range.max / current_range.min,
                                                   (x - kPlotLeft) / kCurrentSpan);
    int k = last;
    while (k >= 0 && amps[static_cast<std::size_t>(k)] <= ic) --k;
    if (k < 1) return std::nullopt;
    const auto at = static_cast<std::size_t>(k);
    const double da = static_cast<double>(amps[at]) - amps[at - 1];
    if (da == 0) return std::nullopt;
    const double u =
        volts[at] + (static_cast<double>(volts[at]) - volts[at - 1]) / da * (ic - amps[at]);
    if (!std::isfinite(u)) return std::nullopt;
    return CursorReadout{u, ic};
}

double point_inductance(float urms, float ipeak, double omega) {
    const double l = 1.4142 * urms / (static_cast<double>(ipeak) * omega);
    if (ipeak == 0 || !std::isfinite(l)) return 0;
    return vb::Val(vb::Format(l, "###0.00000"));
}

}  // namespace eval
