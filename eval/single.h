#pragma once
// Narrowing of 64-bit intermediate results to the 32-bit floats that the curve data and the
// equivalent-circuit quantities are kept in.

namespace eval {

// The value rounded to a 32-bit float. A value that does not fit (or is not a number) raises
// run-time error 6, as storing it into a single-precision variable does.
float to_single(double value);

}  // namespace eval
