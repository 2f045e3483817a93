#pragma once
// The results of the CT tests that the evaluation keeps on the main window between its steps
// and for the views, the report writers and the ratio evaluation that read them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "eval/error_curve.h"
#include "eval/kept_ratio.h"
#include "eval/ratio_results.h"

namespace eval {

struct CtResults {
    // Verdicts: 0 not evaluated, 1 pass, 2 fail.
    std::int16_t excitation_verdict = 0;
    std::int16_t ratio_verdict = 0;
    double rct_measured = 0;  // winding resistance at the test temperature (ohm)

    std::array<double, 51> exc_inductance{};  // per curve point (H), five decimals

    // Where the last limiting EMF and Kssc were found (0 on the curve, 1 above, 2 below);
    // cleared after each display.
    std::int16_t emf_range_flag = 0;
    std::int16_t kssc_range_flag = 0;
    float kssc_value = 0;

    // The 10 % and 5 % error curves of the last evaluation; `last` is the index of the last
    // kept point (0 also for none).
    ErrorCurve curve10;
    ErrorCurve curve5;

    // The last CT ratio evaluation.
    RatioResults ratio;
    // The measurement of the last ratio test that reached its evaluation, judged again under
    // the nameplate in force by every evaluation and save; none after a ratio start or the
    // clearing.
    std::optional<KeptRatioMeasurement> kept_ratio;
    // The nameplate settings the excitation side was last judged under (empty: not judged since
    // the run began); a save under other settings judges the curve again.
    std::vector<std::string> excitation_nameplate;
    // Asked for and not judged yet: set by every start that asks for the item or forgets what
    // was measured of it (the automatic start by its items, every excitation run for the
    // curve, the ratio start for the ratio), cleared when that run's measurement of it is
    // judged or by the clearing. Until then the item has no verdict (eval/ct_verdict.h).
    bool excitation_awaited = false;
    bool ratio_awaited = false;
};

}  // namespace eval
