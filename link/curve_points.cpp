#include "link/curve_points.h"

#include "eval/single.h"
#include "vb/vb.h"

namespace zlink {

float crest_corrected_rms(float peak_amps, float rms_amps) {
    const float crest = eval::to_single(vb::checked_div(peak_amps, rms_amps));
    if (crest < kLowestCrestFactor || crest > kHighestCrestFactor) {
        return static_cast<float>(peak_amps / 1.414);
    }
    return rms_amps;
}

}  // namespace zlink
