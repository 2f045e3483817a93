#pragma once
// The fast (coarse) ratio as the result box shows it: against 1 when the rated secondary
// current is "?"; otherwise as the primary current belonging to the rated secondary current
// ("1000.250 : 5", option "Ipn/Isn" ticked) or as the secondary current belonging to the rated
// primary current ("1000 : 4.9988"). A rating that is not a number shows the ratio against 1.

#include <optional>
#include <string>
#include <string_view>

namespace settings {

struct CoarseRatioInputs {
    std::string_view shown;      // the result box's text now
    std::string_view isn_shown;  // the rated secondary current box's text
    bool primary_over_secondary = false;
    float coarse_ratio = 0;
    std::string_view rated_isn;  // settings record texts
    std::string_view rated_ipn;
};

// The new text, or nothing when the box shows no result (its leading number is 0).
std::optional<std::string> coarse_ratio_text(const CoarseRatioInputs& in);

}  // namespace settings
