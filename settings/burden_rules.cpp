#include "settings/burden_rules.h"

#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"

namespace settings {

namespace {

// The temperature at which the resistance of copper extrapolates to zero (degC, as a
// magnitude): the constant of the conversion.
constexpr double kCopperZero = 234.5;

}  // namespace

std::optional<double> whole_number(std::string_view text) {
    try {
        return vb::CDbl(text);
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<std::string> power_factor_for_burden(std::string_view rated_va) {
    const std::optional<double> burden = whole_number(rated_va);
    if (!burden) return std::nullopt;
    return vb::Format(*burden < 5 ? 1.0 : 0.8, "#0.0");
}

bool lower_limit_above_burden(std::string_view rated_va, float lower_burden_va) {
    if (rated_va == "?") return false;
    const std::optional<double> burden = whole_number(rated_va);
    return burden && *burden < static_cast<double>(lower_burden_va);
}

std::optional<LowerBurdenPairs> lower_burden_pairs(std::string_view rated_isn) {
    if (rated_isn == "5") return LowerBurdenPairs{pairs::lower_va_5a, pairs::lower_pf_5a};
    if (rated_isn == "1") return LowerBurdenPairs{pairs::lower_va_1a, pairs::lower_pf_1a};
    return std::nullopt;
}

std::optional<std::string> converted_resistance(const ResistanceConversion& in) {
    if (in.rct_measured == 0 || !in.measurement_shown) return std::nullopt;
    // The target is what the operator is typing: its leading number counts, so a lone "-" on
    // the way to a negative temperature converts to 0 degC. An empty box shows nothing.
    if (in.target.empty()) return std::nullopt;
    const double target = vb::Val(in.target);
    const std::optional<double> test = whole_number(in.test_temperature);
    if (!test || target <= -kCopperZero || *test <= -kCopperZero) return std::nullopt;
    const double r = (target + kCopperZero) * in.rct_measured / (*test + kCopperZero);
    return vb::Format(r, "#0.0000");
}

}  // namespace settings
