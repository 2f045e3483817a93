#pragma once
// The CT ratio evaluation's arithmetic: the turns ratio from the first sample, the step EMF
// tables with the exciting currents interpolated at the exact target EMFs, and the ratio errors
// and phase displacements at the standard points. Every quantity handed to the
// equivalent-circuit formulas is a 32-bit float; arithmetic faults are run-time errors.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "eval/ratio_results.h"
#include "eval/ratio_stage_data.h"

namespace eval {

// The winding resistance referred to 75 degC from the test temperature (-234.5 degC has no
// such reference: run-time error 11).
double rct_at_75(double rct_measured, double temperature);

// Secondary EMF of sample 0 (the measured terminal voltage less the drop across the winding at
// the test temperature) over the primary voltage of the sample.
float turns_ratio_of(double rct_measured, const RatioStageData& data, float test_freq);

// The plausibility limit of the sets that measure only protective CTs (model 5), by the rated
// secondary current shown: the message that stops the test, or nothing. The limits are strict.
std::optional<std::string> turns_ratio_limit(int model, double rated_isn_shown, float turns_ratio);

// A turns ratio above 50000 means a broken primary connection rather than a real CT; exactly
// 50000 still counts as plausible.
inline constexpr float kImplausibleTurnsRatio = 50000;
bool turns_ratio_implausible(float turns_ratio);

// The sample of the k-th step EMF (k from 1, by rising current): the rated burden's samples 5,
// 4, 3, 2, 1 for k = 1..5, the lower-limit burden's 10, 9, 8, 7, 6 for k = 6..10.
int sample_of_rising_step(int k);

// The step EMF tables (the origin and the steps by rising current, rated burden and, with the
// lower-limit burden, that burden too) and the exciting currents of the 20 %, 5 % and 1 % points
// interpolated at their target EMFs into data.bbisndl (3..5, and 8..10).
void interpolate_step_currents(RatioStageData& data, RatioResults& results, bool lower_burden_mode,
                               float test_freq);

// The nameplate quantities of the standard points.
struct RatioRating {
    float va = 0;            // rated burden
    float in = 0;            // rated secondary current
    float pf = 0;            // rated power factor
    double extension = 120;  // extended rating, percent of rated current
    float lower_va = 0;      // lower-limit burden (its power factor counts as 1.0)
};

// The standard points a test computes, in order: two-point tests the extended rating and 100 %,
// the others all five rated-burden points, and with the lower-limit burden (rated secondary
// current 5 or 1 A) its five points too.
std::vector<int> computed_points(bool two_point, bool lower_burden_mode, double rated_isn);

// Ratio errors (percent) or phase displacements (minutes) at the given points, in their order
// (results.rct_75, turns_ratio and rated_ratio set before); each stored as its
// 7-significant-digit decimal value.
enum class PointError { Ratio, Phase };
void compute_point_errors(PointError kind, const RatioStageData& data, RatioResults& results,
                          const RatioRating& rating, const std::vector<int>& points,
                          float test_freq);

// The rated-condition texts: the ratio at rated current ("300:4.9900", the rated primary text
// against the secondary current the measured error gives; "300:?" when the rated secondary
// current is not a number), and the error cut to thousandths ("0.123").
std::string rated_ratio_text(std::string_view ipn_text, std::string_view isn_text, float error_100);
std::string ratio_error_text(float error_100);

}  // namespace eval
