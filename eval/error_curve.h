#pragma once
// The 10 % and 5 % error curves: for multiples M of the rated secondary current, the largest
// burden ZL (ohm) at which the composite error stays at 10 % or 5 %, read from the excitation
// curve on a fixed grid of exciting currents.
//
// The measured table (current over rms voltage, ascending; points with a zero or negative
// current or voltage left out) is first extended geometrically, with the mean growth factors
// of its last three steps, until its current passes 20 A or the table's 101 points are full; the
// interpolation then leaves out the last two points of the table (the last point of a table of
// fewer than four points, which is not extended). With the winding resistance referred to
// 75 degC, R75 = Rct * 309.5 / (T + 234.5), each grid current Ie gives
//   U = the voltage of the curve at Ie,  ZL = (U - R75 * Ie) / (D * Ie) - R75,  M = kM * Ie
// with D = 9 (10 %) or 19 (5 %). A point is kept when ZL >= 0 and M >= 0.4; a rejected point is
// overwritten by the next one.
//
//                       10 % curve                        5 % curve
//   kM (In = 1 / 5 A)   10 / 2                            20 / 4
//   grid, In = 1 A      0.1, then 0.2 * i, i = 1 .. 99    0.05, then 0.2 * i, i = 1 .. 99
//   grid, In = 5 A      0.25, then 0.5 * i, i = 1 .. 39   0.125, then 0.25 * i, i = 1 .. 79

#include <span>
#include <vector>

namespace eval {

enum class ErrorLimit { ten_percent, five_percent };

struct ErrorCurveInput {
    std::span<const float> current;  // exc_irms, highest point first
    std::span<const float> urms;     // exc_urms, highest point first
    int uin = 0;                     // index of the last point
    double rct_measured = 0.0;       // winding resistance at the test temperature (ohm)
    double temperature = 0.0;        // ct_temperature (degC)
    double rated_secondary = 0.0;    // In, 1 or 5 (A)
    // The 5 % view stores every point with ZL <= 0 as M = 0, ZL = 0 (zero_non_positive); under
    // "60044-6" it also reads the peak currents (exc_ipeak) without extending them.
    bool extend = true;
    bool zero_non_positive = false;
};

struct ErrorCurvePoint {
    double m = 0.0;
    double zl = 0.0;
};

struct ErrorCurve {
    // The entries written, from index 0: the kept points in ascending current, followed by the
    // last rejected point when rejected points came after the last kept one. With no point kept,
    // the one entry is the last grid point computed.
    std::vector<ErrorCurvePoint> entries;
    int last = 0;  // index of the last kept point (0 also when none was kept)

    bool empty() const { return entries.empty(); }
};

// The curve; empty when there is none to compute: no curve (uin = 0), uin beyond the columns,
// fewer than two points with a positive current and voltage, a rated secondary current other
// than 1 or 5 A, values that are not finite numbers, an extension that does not grow (growth
// factor not above 1) or whose values leave the single range, a temperature of -234.5 degC,
// or equal neighbouring currents among the points used.
ErrorCurve error_curve(ErrorLimit limit, const ErrorCurveInput& input);

}  // namespace eval
