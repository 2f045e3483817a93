#include "vb/checked.h"

#include <cmath>

#include "vb/error.h"

namespace vb {

double checked_div(double numerator, double denominator) {
    if (denominator == 0.0)
        raise(numerator == 0.0 || std::isnan(numerator) ? kOverflow : kDivisionByZero);
    const double result = numerator / denominator;
    if (!std::isfinite(result)) raise(kOverflow);
    return result;
}

void check_index(long index, long lo, long hi) {
    if (index < lo || index > hi) raise(kSubscriptOutOfRange);
}

}  // namespace vb
