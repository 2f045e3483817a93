#include "eval/ct_parameters.h"

#include <cmath>
#include <utility>

#include "eval/akima.h"
#include "eval/ascending_curve.h"
#include "eval/curve_search.h"
#include "eval/number_text.h"
#include "vb/vb.h"

namespace eval {

namespace {

constexpr double kSqrt2 = 1.4142;
constexpr double kTwoPi = 6.28318;

// Runs one computation of the table; an arithmetic fault of the interpolation leaves the
// parameter out.
template <class F>
std::optional<double> guarded(F compute) {
    try {
        return compute();
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<double> unsaturated_inductance(const AscendingCurve& peak, double uk, double f) {
    const double lo = 0.2 * uk;
    const double hi = 0.9 * uk;
    const double h = (hi - lo) / 100;
    return guarded([&]() -> std::optional<double> {
        AkimaTable current_at(peak.y, peak.x, peak.size());
        double sum = 0;
        for (int j = 0; j <= 100; ++j) {
            const double u = j * h + lo;
            const std::optional<double> term = quotient(kSqrt2 * u, f * kTwoPi * current_at(u));
            if (!term) return std::nullopt;
            sum += *term;
        }
        return std::fabs(sum) / 101;
    });
}

std::optional<double> time_constant(double lu, const CtParameterInput& in) {
    const std::optional<double> s = whole_number(in.rated_va);
    const std::optional<double> isn = whole_number(in.rated_isn);
    const std::optional<double> pf = whole_number(in.rated_pf);
    if (!s || !isn || !pf || !in.rct75) return std::nullopt;
    const std::optional<double> burden = quotient(*s, *isn * *isn);
    if (!burden) return std::nullopt;
    return quotient(lu, *pf * *burden + *in.rct75);
}

std::optional<double> remanence_factor(const CtParameterInput& in, double uk) {
    std::optional<AscendingCurve> flux =
        ascending_curve(in.exc_remanence, in.curve.exc_urms, in.curve.uin);
    if (!flux) return std::nullopt;
    flux = one_point_per(Abscissa::y, std::move(*flux));
    const double psi_k = uk * kSqrt2 / (in.frequency * kTwoPi);
    return guarded([&] {
        AkimaCoefficients s{};
        return quotient(akima_interpolate(flux->y, flux->x, flux->size(), uk, s), psi_k);
    });
}

std::optional<double> saturated_inductance(const AscendingCurve& peak, double ik, double f) {
    double ia = 5 * ik;
    if (ia > peak.x.back()) ia = peak.x.back();
    const double ib = ia - (ia - ik) / 3;
    return guarded([&] {
        AkimaCoefficients s{};
        const double ua = akima_interpolate(peak.x, peak.y, peak.size(), ia, s);
        const double ub = akima_interpolate(peak.x, peak.y, peak.size(), ib, s);
        return quotient(kSqrt2 * (ua - ub), inductance_omega(f) * (ia - ib));
    });
}

}  // namespace

int rated_frequency(std::string_view combo8_text) {
    return combo8_text == "50Hz" ? 50 : 60;
}

double inductance_omega(double frequency) {
    return frequency == 50 ? 314.159 : kTwoPi * frequency;
}

std::optional<double> rct_at_75(double rct, std::string_view temperature_text) {
    const std::optional<double> t = whole_number(temperature_text);
    if (!t) return std::nullopt;
    return quotient(rct * 309.5, *t + 234.5);
}

CtParameters ct_parameters(const CtParameterInput& in) {
    CtParameters out;
    out.peak_knee = uig(in.curve, "60044-6");
    const double uk = out.peak_knee.ug;
    const float lower = static_cast<float>(0.2 * uk);
    out.lu_data_ok = uk != 0 && dgminjs(in.curve.exc_urms, in.uin_single, lower) == 1;

    std::optional<AscendingCurve> peak =
        ascending_curve(in.curve.exc_ipeak, in.curve.exc_urms, in.curve.uin);
    if (uk == 0 || !peak) return out;
    peak = one_point_per(Abscissa::y, std::move(*peak));
    if (out.lu_data_ok) {
        out.lu = unsaturated_inductance(*peak, uk, in.frequency);
        if (out.lu) out.ts = time_constant(*out.lu, in);
    }
    out.kr = remanence_factor(in, uk);
    out.ls = saturated_inductance(*peak, out.peak_knee.ig, in.frequency);
    return out;
}

}  // namespace eval
