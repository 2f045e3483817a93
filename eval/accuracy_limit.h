#pragma once
// The limiting EMF of the accuracy classes and what follows from it: the instrument security
// factor FS of a metering CT, the accuracy limit factor ALF and the composite error of a
// protection CT, and the standard values that complete a "?" rating.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace eval {

// Where the limit was found: on the measured curve, above its highest point (the EMF is the
// highest measured voltage) or below its lowest point (the lowest measured voltage).
enum class EmfRange : std::int16_t { on_curve = 0, above = 1, below = 2 };

struct LimitingEmf {
    float emf = 0;
    EmfRange range = EmfRange::on_curve;
};

// The EMF at which the rms exciting current reaches the error limit `wucha` % (5: k = 20,
// 10: k = 10, anything else k = 0) of the secondary current through the loop impedance z: the
// curve (stored highest point first, last index uin_single rounded half to even) is scanned
// from the top for the line E = k z I, and the crossing refined on the interpolated curve in
// steps of 0.05 % of the current. Nothing when the curve cannot be read (indexes beyond the
// columns, equal currents, values that are not finite) or the refinement does not meet the
// line within a bounded number of steps.
std::optional<LimitingEmf> alfujs2(float z, std::span<const float> urms,
                                   std::span<const float> irms, float uin_single, float wucha);

// The prefix of a value found at a bound of the curve: ">" above, "<" below, none on it.
std::string_view bound_prefix(EmfRange range);

// factor = E / (Z In), nothing for a zero divisor.
std::optional<double> limit_factor(const LimitingEmf& emf, float z, float in);

// Standard FS for a "?" rating: the first of 1, 1.5, 2, 5, 10, 15, 20, 30 at or above FS
// rounded half to even, else 30.
std::optional<double> completed_fs(double fs);
// Standard ALF for a "?" rating: the largest of 5, 10, 15, 20, 30 at or below ALF rounded half
// to even, 5 below them all.
std::optional<double> completed_alf(double alf);

struct CompositeErrorInput {
    std::span<const float> urms;  // exc_urms, highest point first
    std::span<const float> irms;  // exc_irms
    int uin = 0;
    float uin_single = 0;
    double rct75 = 0;
    // Whole texts: the rated burden, secondary current and power factor of the record, the
    // secondary current box and the ALF box.
    std::string_view rated_va, rated_isn, rated_pf, isn_box, alf_box;
};

// Composite error in percent at the rated accuracy limit EMF A Zt Isn (Zt the loop of Rct75 and
// the rated burden): 100 Ie / (A Isn) with Ie the rms current of the curve there. Nothing when
// that EMF is not within the measured curve, a text is not a number, or a divisor is 0.
std::optional<double> composite_error(const CompositeErrorInput& in);

}  // namespace eval
