#pragma once
// The fast (coarse) ratio as the result box shows it, written by the sequencer at the end of
// the fast ratio test and rewritten when the operator switches the "Ipn/Isn" option: against 1
// when the rated secondary current is "?"; otherwise as the primary current belonging to the
// rated secondary current ("1000.250 : 5", option ticked) or as the secondary current belonging
// to the rated primary current ("1000 : 4.9988"). A rating that is not a number shows the ratio
// against 1. Each number is computed from the single-precision ratio in double precision and
// rounded once, by its format, so both writers show the same digits for the same ratio.

#include <string>

namespace settings {

struct CoarseRatioRatings {
    std::string secondary_box;  // the rated secondary current as its box shows it
    bool as_ipn_isn = false;    // "Ipn/Isn" ticked
    std::string rated_isn;      // settings record: rated secondary current
    std::string rated_ipn;      // settings record: rated primary current
};

std::string coarse_ratio_text(float ratio, const CoarseRatioRatings& ratings);

}  // namespace settings
