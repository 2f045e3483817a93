#pragma once
// The accuracy class guessed for a metering CT whose class was left as "?": the most accurate
// class whose limits every measured point meets strictly (0.1, 0.2S, 0.2, 0.5S, 0.5, 1 in this
// order), else class 3 or 5 judged on the ratio error at rated current alone.

#include <optional>
#include <span>

namespace eval {

// The class box's list index of the guess (1 to 8), or nothing when no class fits. Errors are
// indexed as the ratio evaluation leaves them (0 to 4 rated burden, 5 to 9 lower-limit burden);
// with the lower-limit burden a point passes only when both burdens meet the limit.
std::optional<int> guess_metering_class(std::span<const float, 10> ratio_errors,
                                        std::span<const float, 10> phase_errors,
                                        bool lower_burden_mode);

}  // namespace eval
