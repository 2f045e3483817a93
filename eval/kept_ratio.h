#pragma once
// A CT ratio measurement kept beside its results, so that the errors, the marks and the verdict
// can be judged again under the nameplate in force whenever the CT is evaluated or saved: a
// report never shows a verdict judged under a nameplate it does not show.
//
// The ratio stage drove its steps at levels derived from part of the nameplate (rated secondary
// current, burden, power factor, extended rating, frequency, and for a metering CT its
// lower-limit burden): a measurement belongs to that part only, and under another one it cannot
// be judged at all. The rated primary current, the winding temperature and the class are not
// among them: the errors are computed again from what was measured for a new rated ratio and
// for the winding resistance referred to 75 degC from a new temperature, and judged again for a
// new class.

#include <string>

#include "eval/ratio_evaluation.h"
#include "eval/ratio_results.h"
#include "eval/ratio_stage_data.h"

namespace eval {

// The part of the nameplate a ratio measurement was taken under (settings texts as stored).
struct RatioMeasuringBasis {
    std::string isn, va, pf, extension, frequency;
    bool metering = false;      // type "M": five or ten steps; every other type two
    bool lower_burden = false;  // ten steps (metering only)
    float lower_va = 0;         // the lower-limit burden of a ten-step test
    float lower_pf = 0;

    bool operator==(const RatioMeasuringBasis&) const = default;
};

// What the ratio stage measured and what its evaluation derived from the measurement alone.
struct KeptRatioMeasurement {
    RatioStageData data;      // with the 20, 5 and 1 % currents interpolated at their target EMFs
    double rct_measured = 0;  // the winding resistance of the run, at the winding temperature
    float turns_ratio = 0;
    float test_freq = 0;
    RatioRating rating;  // the rating the points were taken at
    bool two_point = false;
    bool lower_burden = false;
    RatioMeasuringBasis basis;
};

// Whether a measurement taken under `measured` can be judged under `in_force`: the same levels
// and points, except that the steps of a metering CT (which include the extended rating and the
// rated current at the rated burden) serve a protective CT too. A two-step measurement holds
// none of a metering CT's lower points.
bool judgeable_under(const RatioMeasuringBasis& measured, const RatioMeasuringBasis& in_force);

// The errors of the kept measurement at its points for the rated primary current `rated_ipn`
// and the winding temperature `temperature` (degC) in force: the turns-ratio error's reference
// and every ratio error follow the rated ratio, the errors the winding resistance at 75 degC.
// False, and `results` untouched, when the rated ratio is no positive number (a rated primary
// current of "?" or 0) or the temperature gives no resistance at 75 degC: nothing can be judged.
bool recompute_kept_errors(const KeptRatioMeasurement& kept, double rated_ipn, double temperature,
                           RatioResults& results);

}  // namespace eval
