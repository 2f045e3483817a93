#pragma once
// Which value words are readings. A board's value word is an IEEE single; NaN and the two
// infinities are no measurement at all and are never computed with, and neither is a finite
// value no board can measure: no voltage, current, time or ratio the set produces comes near ten
// million of its unit (the link's codes, which a stream may carry as values, lie below), so a
// word beyond that is a corrupted or invented one, not a reading. A
// denormal and -0 are readings: a tiny and a zero value, which the handlers' own bounds already
// judge (a zero residual, a current too small to divide by, a voltage below its wiring limit).

#include <cmath>

#include "vb/error.h"

namespace zlink {

// The largest magnitude of a reading (and of a value computed from readings).
inline constexpr float kReadingLimit = 1.0e7f;

inline bool is_reading(double value) {
    return std::isfinite(value) && std::fabs(value) <= kReadingLimit;
}

// The value of a sample that has no failure message of its own (the ratio stage's samples, the
// curve stream): a word that is no number is the receive handler's run-time error (overflow),
// whose error path stops the test and tells the operator which board failed.
inline float sample_value(float word) {
    if (!is_reading(word)) vb::raise(vb::kOverflow);
    return word;
}

}  // namespace zlink
