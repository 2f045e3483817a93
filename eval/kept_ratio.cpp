/*
 * Lets a stored ratio measurement be judged again without driving the CT. One function checks that
 * the nameplate in force still fits the levels that were measured; the other rebuilds the errors
 * from the stored data with a new primary current and temperature. The second does not call the
 * first, so the caller has to combine them.
 */
#include "eval/kept_ratio.h"

#include <cmath>

#include "eval/single.h"
#include "vb/error.h"

namespace eval {

bool judgeable_under(const RatioMeasuringBasis& measured, const RatioMeasuringBasis& in_force) {
    // These fields are compared as texts, so "5" and "5.0" count as different.
    if (measured.isn != in_force.isn || measured.va != in_force.va || measured.pf != in_force.pf ||
        measured.extension != in_force.extension || measured.frequency != in_force.frequency) {
        return false;
    }
    if (!in_force.metering) return true;
    if (!measured.metering || measured.lower_burden != in_force.lower_burden) return false;
    return !measured.lower_burden ||
           (measured.lower_va == in_force.lower_va && measured.lower_pf == in_force.lower_pf);
}

bool recompute_kept_errors(const KeptRatioMeasurement& kept, double rated_ipn, double temperature,
                           RatioResults& results) {
    // The secondary current comes from the kept rating, so 300 A over a kept 5 A gives a rated
    // ratio of 60.
    const double isn = kept.rating.in;
    if (!(isn > 0) || !std::isfinite(rated_ipn) || !(rated_ipn > 0)) return false;
    const float rated_ratio = to_single(rated_ipn / isn);
    if (!(rated_ratio > 0) || !std::isfinite(rated_ratio)) return false;
    // Referred as the evaluation refers it; -234.5 degC gives no resistance at 75 degC.
    if (!std::isfinite(temperature)) return false;
    double rct_75 = 0;
    try {
        rct_75 = rct_at_75(kept.rct_measured, temperature);
    } catch (const vb::RuntimeError&) {
        return false;
    }
    if (!std::isfinite(rct_75)) return false;
    // Every refusal returns above this first write, which is what leaves the results untouched on
    // false.
    results.rct_75 = rct_75;
    results.turns_ratio = kept.turns_ratio;
    results.rated_ratio = rated_ratio;
    const std::vector<int> points = computed_points(kept.two_point, kept.lower_burden, isn);
    compute_point_errors(PointError::Ratio, kept.data, results, kept.rating, points,
                         kept.test_freq);
    compute_point_errors(PointError::Phase, kept.data, results, kept.rating, points,
                         kept.test_freq);
    return true;
}

}  // namespace eval
