#include "eval/knee_point.h"

#include <cmath>
#include <optional>
#include <utility>

#include "eval/akima.h"
#include "eval/ascending_curve.h"
#include "vb/vb.h"

namespace eval {

namespace {

constexpr double kGridStep = 1.001;

// The scan state: the candidate held and the fallback of the last stretch that broke off.
class KneeScan {
  public:
    void criterion_holds(double u, double i) {
        if (knee_.ug == 0) knee_ = {u, i};
    }
    void criterion_fails() {
        if (knee_.ug != 0 || knee_.ig != 0) fallback_ = knee_;
        knee_ = {};
    }
    KneePoint result() const { return knee_.ug == 0 || knee_.ig == 0 ? fallback_ : knee_; }

  private:
    KneePoint knee_;
    KneePoint fallback_;
};

// A 10 % rise of the voltage raising the current by 50 % or more.
// A grid step whose lower current reads 0 has no ratio: it is passed over, neither holding nor
// breaking the criterion, so that one unreadable step does not lose the knee of the curve.
KneePoint ratio_rule(const AscendingCurve& c, AkimaTable& current_at) {
    const double lowest = c.y.front();
    const double highest = c.y.back();
    if (1.1 * lowest > highest && 1.5 * c.x.front() < c.x.back()) {
        return {lowest, c.x.front()};  // saturated from the first point on
    }
    if (!(lowest > 0)) return {};  // the grid would never advance

    KneeScan scan;
    for (double u = lowest; 1.1 * u <= highest; u = u * kGridStep) {
        const double i1 = current_at(u);
        const double i2 = current_at(1.1 * u);
        if (i1 == 0) continue;
        if (i2 / i1 >= 1.5) {
            scan.criterion_holds(u, i1);
        } else {
            scan.criterion_fails();
        }
    }
    return scan.result();
}

double log10_of(double v) {
    return std::log(v) / std::log(10.0);
}

// Slope of log voltage over log current at or below the threshold. The upper end of one grid
// step is the lower end of the next, so its current and logarithms are carried over. A step with
// a current of 0 or two equal currents has no slope: it is passed over like a step of the ratio
// rule without a ratio, and so is a step whose current cannot be read (nothing is carried over it).
KneePoint slope_rule(const AscendingCurve& c, AkimaTable& current_at, double threshold) {
    const double lowest = c.y.front();
    const double highest = c.y.back();
    if (!(lowest > 0)) return {};  // the grid would never advance

    KneeScan scan;
    double u = lowest;
    double i1 = 0;
    double log_u1 = 0;
    double log_i1 = 0;
    bool carried = false;
    for (; kGridStep * u <= highest; u = u * kGridStep) {
        if (!carried) {
            i1 = std::fabs(current_at(u));
            log_u1 = log10_of(u);
            log_i1 = log10_of(i1);
            carried = true;
        }
        const double u2 = kGridStep * u;
        const double i2 = std::fabs(current_at(u2));
        const double log_u2 = log10_of(u2);
        const double log_i2 = log10_of(i2);
        if (i1 > 0 && i2 > 0 && log_i2 != log_i1) {
            const double slope = (log_u2 - log_u1) / (log_i2 - log_i1);
            if (slope > threshold) {
                scan.criterion_fails();
            } else {
                scan.criterion_holds(u, i1);
            }
        }
        i1 = i2;
        log_u1 = log_u2;
        log_i1 = log_i2;
    }
    return scan.result();
}

}  // namespace

KneePoint uig(const ExcitationCurve& curve, std::string_view standard) {
    const std::span<const float> current = standard == "60044-6" ? curve.exc_ipeak : curve.exc_irms;
    std::optional<AscendingCurve> c = ascending_curve(current, curve.exc_urms, curve.uin);
    if (!c) return {};
    c = one_point_per(Abscissa::y, std::move(*c));
    try {
        AkimaTable current_at(c->y, c->x, c->size());
        if (standard == "ANSI30") return slope_rule(*c, current_at, 0.5);
        if (standard == "ANSI45") return slope_rule(*c, current_at, 1.0);
        return ratio_rule(*c, current_at);
    } catch (const vb::RuntimeError&) {
        return {};  // an arithmetic fault: the curve cannot be read
    }
}

}  // namespace eval
