#pragma once
// Rounding of the ratio errors and phase displacements of a metering CT to the step of its
// accuracy class, for the rounded display of the ratio results.
//
//   class   ratio error step   phase displacement step
//   0.1     0.01 %             0.5 min
//   0.2     0.02 %             1 min
//   0.5     0.05 %             2 min
//   1       0.1 %              5 min
//
// The magnitude is first cut toward zero (ratio error to thousandths, phase displacement to
// hundredths), then rounded to the nearest multiple of the step, an exact halfway case going to
// the even multiple; the sign comes back afterwards. Every scaled value is taken through its
// decimal text of at most 7 significant digits, so 0.29 * 100 counts as 29. The class is matched
// by exact equality with the singles 0.1, 0.2, 0.5 and 1; any other class gives 0.

namespace eval {

float round_ratio_error(float accuracy_class, float value);
float round_phase_error(float accuracy_class, float value);

}  // namespace eval
