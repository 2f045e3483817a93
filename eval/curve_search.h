#pragma once
// Searches over the excitation curve as stored, highest point first, over the indexes
// 0 ... uin_single rounded to a whole number (half to even). Indexes beyond the arrays are never
// read: a search that would have to go on past them gives its "none" result (0), as does a last
// index that does not fit a 16-bit integer.

#include <cstdint>
#include <optional>
#include <span>

namespace eval {

// The last index the searches walk to: uin_single rounded half to even; nothing when it does
// not fit a 16-bit integer.
std::optional<int> last_search_index(float uin_single);

// 1 when some point has urms <= umin (the curve reaches down to umin), else 0.
std::int16_t dgminjs(std::span<const float> urms, float uin_single, float umin);

// urms of the first (highest) point whose ipeak is at most imax; 0 when there is none.
float bbdymaxjs2(std::span<const float> urms, std::span<const float> ipeak, float uin_single,
                 float imax);

// urms of the last (lowest) point whose ipeak exceeds imax (an imax of 0 means 1.5 A); urms(0)
// when no point exceeds it; 0 when the last index rounds below 0.
float bbdymaxjs(std::span<const float> urms, std::span<const float> ipeak, float uin_single,
                float imax);

}  // namespace eval
