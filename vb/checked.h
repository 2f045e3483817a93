#pragma once
// Arithmetic and indexing that raise VB run-time errors where VB does.

namespace vb {

// numerator / denominator: x / 0 raises error 11, 0 / 0 and a result beyond the double range
// raise error 6 (as VB does for floating-point division).
double checked_div(double numerator, double denominator);

// Index check for arrays with bounds lo..hi; error 9 outside.
void check_index(long index, long lo, long hi);

}  // namespace vb
