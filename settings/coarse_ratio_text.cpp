#include "settings/coarse_ratio_text.h"

#include <optional>

#include "vb/vb.h"

namespace settings {

namespace {

// A whole-text number, or nothing ("?", "", "5A").
std::optional<double> whole_number(const std::string& text) {
    try {
        return vb::CDbl(text);
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

}  // namespace

std::string coarse_ratio_text(float ratio, const CoarseRatioRatings& ratings) {
    const double exact_ratio = ratio;
    const std::string against_one = vb::Format(exact_ratio, "#0.000") + " : " + vb::Format(1, "#0");
    if (ratings.secondary_box == "?") return against_one;
    if (ratings.as_ipn_isn) {
        const std::optional<double> isn = whole_number(ratings.rated_isn);
        if (!isn) return against_one;
        return vb::Format(*isn * exact_ratio, "#0.000") + " : " + vb::Format(*isn, "#0");
    }
    const std::optional<double> ipn = whole_number(ratings.rated_ipn);
    if (!ipn || ratio == 0) return against_one;
    return vb::Format(*ipn, "#0") + " : " + vb::Format(*ipn / exact_ratio, "#0.0000");
}

}  // namespace settings
