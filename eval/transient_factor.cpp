#include "eval/transient_factor.h"

#include <cmath>

#include "eval/akima.h"
#include "eval/number_text.h"
#include "vb/vb.h"

namespace eval {

namespace {

constexpr double kE = 2.71828;
constexpr double kTwoPi = 6.28318;

double ex(double power) {
    return std::pow(kE, power);
}

// A whole-text time in ms as seconds; nothing when the text is not a number.
std::optional<double> seconds(std::string_view text) {
    const std::optional<double> ms = whole_number(text);
    if (!ms) return std::nullopt;
    return *ms * 0.001;
}

struct Cycle {
    double k, tp, ts, w;
    double decay(double t) const { return k * (ex(-t / tp) - ex(-t / ts)); }
};

std::optional<double> finite(double v) {
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

TransientFactor transient_factor(const TransientInput& in) {
    TransientFactor out;
    const std::string_view cls = in.ct_class;
    if (cls == "TPS") {
        out.run_kssc = true;
        return out;
    }
    if (cls == "P" || cls == "M" || cls == "PR" || cls == "PXR" || cls == "PX") return out;

    const bool by_rating = in.method == "按Ktd";
    if (!by_rating) {
        out.run_kssc = true;
        if (vb::Val(in.tp) == 0) return out;
        const std::optional<double> tp = seconds(in.tp);
        const double ts = in.ts;
        if (!tp || ts - *tp == 0 || *tp - ts == 0 || ts == 0) return out;
        const double w = kTwoPi * in.frequency;
        const Cycle cycle{w * *tp * ts / (*tp - ts), *tp, ts, w};

        const bool tpz = cls == "TPZ";
        std::optional<double> co = 0.0;
        std::optional<double> coco = 0.0;
        if (!tpz) {
            const double t_al1 = vb::Val(in.t_al1) * 0.001;
            co = finite(cycle.decay(t_al1) + 1);
            if (in.duty_cycle == "C-O-C-O") {
                const std::optional<double> t1 = seconds(in.t1);
                const std::optional<double> tfr = seconds(in.tfr);
                const double t_al2 = vb::Val(in.t_al2) * 0.001;
                coco =
                    t1 && tfr
                        ? finite((cycle.decay(*t1) - std::sin(w * *t1)) * ex(-(t_al2 + *tfr) / ts) +
                                 cycle.decay(t_al2) + 1)
                        : std::nullopt;
            }
        }
        const std::optional<double> peak =
            finite(1 + w * *tp * std::pow(*tp / ts, *tp / (ts - *tp)));

        if (tpz && in.standard == "60044-6") out.ktd = peak;
        if (cls == "TPY" || cls == "TPX" || in.standard == "61869-2") {
            if (!co || !coco || !peak) {
                out.ktd.reset();
            } else if (in.duty_cycle == "C-O-C-O") {
                double best = *coco;
                if (*co > best) best = *co;
                if (*peak > best) best = *peak;
                out.ktd = best;
            } else if (in.duty_cycle == "C-O") {
                out.ktd = *co >= *peak ? *co : *peak;
            }
        }
        out.write_ktd_box = true;
        if (tpz) return out;
    } else {
        const double rated = vb::Val(in.rated_ktd);
        if (rated == 0) return out;
        out.run_kssc = true;
        out.ktd = rated;
    }
    // Eal and the peak error belong to TPX and TPY: a TPZ with the rated Ktd gets neither.
    out.eal_follows = cls != "TPZ";
    return out;
}

std::optional<PeakError> peak_error(const PeakErrorInput& in) {
    if (in.rated_kssc == 0 || in.rated_isn == 0 || in.urms.empty() ||
        in.urms.size() != in.ipeak.size())
        return std::nullopt;
    const double eal = in.rated_isn * (in.rated_va / (in.rated_isn * in.rated_isn) + in.rct75) *
                       in.ktd * in.rated_kssc;
    if (!std::isfinite(eal)) return std::nullopt;
    PeakError out;
    out.eal_text = vb::Format(eal, "#0.000");
    const double shown = vb::Val(out.eal_text);
    const int n = static_cast<int>(in.urms.size());
    double amps = in.ipeak.back();
    const bool beyond = !(shown <= in.urms.back());
    if (!beyond) {
        try {
            AkimaCoefficients s{};
            amps = akima_interpolate(in.urms, in.ipeak, n, shown, s);
        } catch (const vb::RuntimeError&) {
            return out;
        }
    }
    const std::optional<double> error = quotient(100 * amps, 1.4142 * in.rated_isn * in.rated_kssc);
    if (error) out.peak_text = (beyond ? ">" : "") + vb::Format(*error, "#####0.000");
    return out;
}

}  // namespace eval
