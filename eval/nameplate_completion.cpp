/*
 * Replaces nameplate entries left as "?" using fixed thresholds and the candidate tables. The
 * functions keep no state, so whatever one rule settles reaches the next only through its
 * arguments. The burden estimate depends on the class and the secondary current, and the power
 * factor on the class and the burden, which sets the order of the calls. The class and current
 * rules answer for every input, while an empty optional from the others means no value is offered.
 */
#include "eval/nameplate_completion.h"

#include <cmath>
#include <limits>

#include "eval/nameplate_candidates.h"
#include "vb/vb.h"

namespace eval {

namespace {

bool iec_burden_standard(std::string_view standard) {
    return standard == "61869-2" || standard == "60044-1";
}

// The accuracy limit box (ALF or FS) as the divisor of the burden estimate, `unknown` for "?".
// Only a positive number gives one: an empty box, "0" or a text would divide by 0 and pick the
// largest burden on offer.
std::optional<double> limit_divisor(std::string_view box, double unknown) {
    if (box == "?") return unknown;
    const double limit = vb::Val(box);
    // Written as a negated test so that a NaN is refused along with zero and negative numbers.
    if (!(limit > 0)) return std::nullopt;
    return limit;
}

PowerFactorChoice by_index(int index, const char* record) {
    return {index, "", record};
}
PowerFactorChoice by_text(const char* text) {
    return {-1, text, text};
}

}  // namespace

// A knee voltage of exactly 0 stands for "no knee". The limits are strict and depend on Rct: a 60
// V knee gives "P" at 0.5 ohm but "M" at 2 ohm.
std::string_view guessed_class(double knee_voltage, double rct, float highest_voltage) {
    if (knee_voltage != 0) {
        const bool metering = (knee_voltage < 50 && rct < 1) || (knee_voltage < 150 && rct >= 1);
        return metering ? "M" : "P";
    }
    const bool metering =
        (highest_voltage < 100.0F && rct < 1) || (highest_voltage < 200.0F && rct >= 1);
    return metering ? "M" : "P";
}

int guessed_isn(double rct) {
    return rct >= 1 ? 1 : 5;
}

bool protection_family(std::string_view c) {
    return c == "P" || c == "PR" || c == "PX" || c == "PXR";
}

bool ansi_standard(std::string_view standard) {
    return standard == "ANSI30" || standard == "ANSI45";
}

// Stops at the first larger candidate, so the list must be rising and not empty. From va_long, 13
// gives 12.5 and 0.4 gives 1.
double largest_candidate_not_above(double x, std::span<const double> candidates) {
    double chosen = candidates.front();
    for (const double c : candidates) {
        if (c > x) break;
        chosen = c;
    }
    return chosen;
}

std::optional<double> estimated_burden(const BurdenEstimateInput& in) {
    const double product = 1.3 * in.knee_voltage * in.isn;
    const bool metering = in.ct_class == "M";
    const bool protection = protection_family(in.ct_class);
    std::span<const double> offered = candidates::va_long;
    double divisor = 10;
    std::optional<double> cap = 30.0;
    // Classes outside both families skip this block and keep the defaults under any standard: 1.3
    // x 400 V x 1 A / 10 = 52, which picks 50 and is then capped to 30.
    if (metering || protection) {
        const bool ansi = ansi_standard(in.standard);
        if (!ansi && !iec_burden_standard(in.standard)) return std::nullopt;
        if (metering) {
            offered =
                ansi ? std::span<const double>(candidates::ansi_meter_va) : candidates::va_short;
            if (in.accuracy == "?") {
                divisor = 5;
                cap = 15.0;
            } else {
                const std::optional<double> limit = limit_divisor(in.limit, 5);
                if (!limit) return std::nullopt;
                divisor = *limit;
                cap.reset();
            }
        } else if (ansi) {
            offered = candidates::ansi_relay_va;
            cap.reset();
        } else if (in.limit != "?") {
            const std::optional<double> limit = limit_divisor(in.limit, divisor);
            if (!limit) return std::nullopt;
            divisor = *limit;
            cap.reset();
        }
    }
    const double estimate = product / divisor;
    // A NaN compares false with every candidate, so the search would run to the end and return the
    // largest burden.
    if (std::isnan(estimate)) return std::nullopt;
    // X is kept as a single; beyond the single range it only ever picks the last candidate.
    const double x = std::fabs(estimate) <= std::numeric_limits<float>::max()
                         ? static_cast<double>(static_cast<float>(estimate))
                         : estimate;
    double burden = largest_candidate_not_above(x, offered);
    if (cap && *cap < burden) burden = *cap;
    return burden;
}

// An ANSI standard decides only for the metering and protection classes; others fall through to
// the burden test, so "TPX" at 5 VA gets "0.8" and at 2.5 VA "1".
PowerFactorChoice power_factor_for_estimate(std::string_view ct_class, std::string_view standard,
                                            double burden) {
    if (ansi_standard(standard)) {
        if (ct_class == "M") return by_text("0.9");
        if (protection_family(ct_class)) return by_text("0.5");
    }
    return burden >= 5 ? by_index(1, "0.8") : by_index(3, "1");
}

// Has no default, unlike the rule for an estimated burden: a standard or ANSI class not named here
// leaves the entry at "?".
std::optional<PowerFactorChoice> power_factor_for_given_burden(std::string_view ct_class,
                                                               std::string_view standard,
                                                               double burden) {
    if (standard == "60044-6" || iec_burden_standard(standard)) {
        return burden >= 5 ? by_index(1, "0.8") : by_index(3, "1");
    }
    if (ansi_standard(standard)) {
        if (ct_class == "P" || ct_class == "PR" || ct_class == "PX") return by_text("0.5");
        if (ct_class == "M") return by_text("0.9");
    }
    return std::nullopt;
}

}  // namespace eval
