#include "eval/single.h"

#include <cmath>
#include <limits>

#include "vb/vb.h"

namespace eval {

float to_single(double value) {
    if (!(std::fabs(value) <= std::numeric_limits<float>::max())) vb::raise(vb::kOverflow);
    return static_cast<float>(value);
}

}  // namespace eval
