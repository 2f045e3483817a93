#pragma once
// The results of the CT tests that the evaluation keeps on the main window.

#include <cstdint>

namespace eval {

struct CtResults {
    // Verdicts: 0 not evaluated, 1 pass, 2 fail.
    std::int16_t excitation_verdict = 0;
    std::int16_t ratio_verdict = 0;
    double rct_measured = 0;  // winding resistance at the test temperature (ohm)
};

}  // namespace eval
