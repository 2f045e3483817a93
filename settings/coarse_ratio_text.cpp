#include "settings/coarse_ratio_text.h"

#include <cmath>
#include <limits>

#include "vb/vb.h"

namespace settings {

namespace {

// A whole-text number, or nothing ("?", "", "5A").
std::optional<double> whole_number(std::string_view text) {
    try {
        return vb::CDbl(text);
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

// The single-precision value as its shortest decimal form, which the formats round.
double shown_single(double value) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) return value;
    return vb::single_round_trip(static_cast<float>(value));
}

}  // namespace

std::optional<std::string> coarse_ratio_text(const CoarseRatioInputs& in) {
    if (vb::Val(in.shown) == 0) return std::nullopt;
    const double ratio = in.coarse_ratio;
    const std::string against_one =
        vb::Format(shown_single(ratio), "#0.000") + " : " + vb::Format(1, "#0");
    if (in.isn_shown == "?") return against_one;
    if (in.primary_over_secondary) {
        const std::optional<double> isn = whole_number(in.rated_isn);
        if (!isn) return against_one;
        return vb::Format(shown_single(*isn * ratio), "#0.000") + " : " + vb::Format(*isn, "#0");
    }
    const std::optional<double> ipn = whole_number(in.rated_ipn);
    if (!ipn || ratio == 0) return against_one;
    return vb::Format(*ipn, "#0") + " : " + vb::Format(shown_single(*ipn / ratio), "#0.0000");
}

}  // namespace settings
