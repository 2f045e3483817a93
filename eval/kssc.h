#pragma once
// The symmetrical short-circuit current factor Kssc that the CT carries with the transient
// dimensioning factor Ktd and its burden before the peak exciting current reaches 10 % of the
// peak rated secondary current.
//
// Target inductance L* = (S cos phi / In^2 + Rct) * Ktd * 100 / (20 pi f), i.e. 10 Ktd (Rct + Rb)
// / w. The inductance column is walked from the highest point down; the first pair of points
// that brackets L* gives the peak current by linear interpolation, and
// Kssc = Ipeak * 100 / (In * 14.1421356).

#include <optional>
#include <span>

#include "eval/accuracy_limit.h"

namespace eval {

struct KsscInput {
    std::span<const float> exc_ipeak;  // highest point first
    std::span<const float> exc_l;      // inductance per point (H), highest point first
    float uin_single = 0;
    float isn = 0;   // rated secondary current (A)
    float rct = 0;   // winding resistance at 75 degC (ohm)
    float va = 0;    // rated burden (VA)
    float glys = 0;  // burden power factor
    float frequency = 0;
    float ktd = 0;  // 0 when unset
};

struct Kssc {
    float value = 0;
    // above: L* lies beyond the highest point (the highest peak current is taken); below:
    // beyond the lowest point (the lowest peak current).
    EmfRange range = EmfRange::on_curve;
};

// Nothing when In or f is 0, the curve's indexes lie beyond its columns, or a value is not a
// finite number.
std::optional<Kssc> ksscjs(const KsscInput& in);

}  // namespace eval
