#include "eval/accuracy_limit.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "eval/akima.h"
#include "eval/ascending_curve.h"
#include "eval/curve_search.h"
#include "eval/nameplate_candidates.h"
#include "eval/number_text.h"
#include "eval/single.h"
#include "vb/vb.h"

namespace eval {

namespace {

// 1.0005^20000 is about 2e4: a crossing that far above the point is no crossing of this curve.
constexpr int kMaxRefinementSteps = 20000;

std::optional<int> last_index(float uin_single, std::size_t size) {
    const std::optional<int> last = last_search_index(uin_single);
    if (!last || *last < 0 || static_cast<std::size_t>(*last) >= size) return std::nullopt;
    return last;
}

// The curve's voltage at 1.0005 times the current of point g, moved up in the same steps while
// it still lies below the line.
std::optional<float> refine(const AscendingCurve& curve, double current, double kz) {
    AkimaTable voltage_at(curve.x, curve.y, curve.size());
    double i = 1.0005 * current;
    double u = voltage_at(i);
    for (int step = 0; u < kz * i; ++step) {
        if (step == kMaxRefinementSteps) return std::nullopt;
        i = 1.0005 * i;
        u = voltage_at(i);
    }
    return to_single(u);
}

std::optional<double> rounded(double value) {
    if (!(std::fabs(value) <= 32767.0)) return std::nullopt;
    return vb::CInt(value);
}

}  // namespace

std::optional<LimitingEmf> alfujs2(float z, std::span<const float> urms,
                                   std::span<const float> irms, float uin_single, float wucha) {
    const std::size_t size = urms.size() < irms.size() ? urms.size() : irms.size();
    const std::optional<int> last = last_index(uin_single, size);
    if (!last) return std::nullopt;
    const float k = wucha == 5 ? 20.0F : (wucha == 10 ? 10.0F : 0.0F);
    try {
        for (int g = 0; g <= *last; ++g) {
            const auto at = static_cast<std::size_t>(g);
            const float e = to_single(static_cast<double>(k) * irms[at] * z);
            if (e == urms[at]) return LimitingEmf{urms[at], EmfRange::on_curve};
            if (e < urms[at]) {
                if (g == 0) return LimitingEmf{urms[0], EmfRange::above};
                const std::optional<AscendingCurve> curve = ascending_curve(irms, urms, *last);
                if (!curve) return std::nullopt;
                const std::optional<float> u = refine(one_point_per(Abscissa::x, *curve), irms[at],
                                                      static_cast<double>(k) * z);
                if (!u) return std::nullopt;
                return LimitingEmf{*u, EmfRange::on_curve};
            }
            if (e > urms[at] && g == uin_single) {
                return LimitingEmf{urms[static_cast<std::size_t>(*last)], EmfRange::below};
            }
        }
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
    return LimitingEmf{};
}

std::string_view bound_prefix(EmfRange range) {
    switch (range) {
        case EmfRange::above:
            return ">";
        case EmfRange::below:
            return "<";
        case EmfRange::on_curve:
            break;
    }
    return "";
}

std::optional<double> limit_factor(const LimitingEmf& emf, float z, float in) {
    return quotient(emf.emf, static_cast<double>(z) * in);
}

std::optional<double> completed_fs(double fs) {
    const std::optional<double> n = rounded(fs);
    if (!n) return std::nullopt;
    for (const double candidate : candidates::fs) {
        if (candidate >= *n) return candidate;
    }
    return 30.0;
}

std::optional<double> completed_alf(double alf) {
    const std::optional<double> n = rounded(alf);
    if (!n) return std::nullopt;
    double chosen = candidates::alf[0];
    for (const double candidate : candidates::alf) {
        if (candidate > *n) break;
        chosen = candidate;
    }
    return chosen;
}

std::optional<double> composite_error(const CompositeErrorInput& in) {
    const std::optional<double> s = whole_number(in.rated_va);
    const std::optional<double> rated_in = whole_number(in.rated_isn);
    const std::optional<double> pf = whole_number(in.rated_pf);
    const std::optional<double> isn = whole_number(in.isn_box);
    const std::optional<double> alf = whole_number(in.alf_box);
    if (!s || !rated_in || !pf || !isn || !alf || in.urms.empty()) return std::nullopt;
    if (!(*pf >= -1 && *pf <= 1)) return std::nullopt;
    const std::optional<double> burden = quotient(*s, *rated_in * *rated_in);
    if (!burden) return std::nullopt;
    const double sin_phi = std::pow(1 - *pf * *pf, 0.5);
    const double r = *pf * *burden + in.rct75;
    const double x = *burden * sin_phi;
    const double zt = std::pow(r * r + x * x, 0.5);
    const double eal = *alf * zt * *isn;
    if (!(eal < in.urms[0])) return std::nullopt;
    if (!(std::fabs(eal) <= std::numeric_limits<float>::max()) ||
        dgminjs(in.urms, in.uin_single, static_cast<float>(eal)) != 1)
        return std::nullopt;
    const std::optional<AscendingCurve> curve = ascending_curve(in.irms, in.urms, in.uin);
    if (!curve) return std::nullopt;
    try {
        AkimaCoefficients c{};
        const double ie = akima_interpolate(curve->y, curve->x, curve->size(), eal, c);
        return quotient(100 * ie, *alf * *isn);
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

}  // namespace eval
