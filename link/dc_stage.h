#pragma once
// The arithmetic of the excitation run's first stages: the winding resistance and its
// temperature reference, the decision whether the core may be demagnetised, and the parameter
// blocks sent to the waveform board for the excitation and the demagnetisation.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zlink {

// Copper's temperature constant: a resistance at T degC referred to T' degC is
// R x (T' + 234.5) / (T + 234.5).
inline constexpr double kCopperInverseCoefficient = 234.5;

// The resistance `r` measured at `from_celsius` referred to `to_celsius`; none when the
// measuring temperature has no reference (-234.5 degC).
std::optional<double> referred_resistance(double r, double from_celsius, double to_celsius);

enum class DcCheckVerdict {
    Demagnetise,     // the core may be demagnetised: the run goes on
    LowInductance,   // DC current / check current at most 1.5: the load is not a CT winding
    HighResistance,  // winding resistance above 200 ohm
};

// k = dc_current / check_current (as a 32-bit float) must exceed 1.5 and the winding resistance
// must be at most 200 ohm; the loop resistance the demagnetisation is set up with must be a
// number. A value that is no number meets no condition: the run stops.
DcCheckVerdict judge_dc_check(float dc_current, float check_current, double winding_ohm,
                              double loop_ohm);

// The demagnetisation current limit for the loop resistance at the supply level (8 normally,
// 4 after a supply-capacity alarm).
float demagnetisation_limit(float loop_resistance, std::int16_t power_level);

// The ten words of the demagnetisation block; `slow_fourth`: the fourth word (X1 = 313) goes
// 200 ms after the third instead of 100 ms.
struct DemagnetisationBlock {
    std::array<float, 10> words{};
    bool slow_fourth = false;
};
DemagnetisationBlock demagnetisation_block(double winding_ohm, bool pt_page_shown);

// The eight words of the excitation block.
std::array<float, 8> excitation_block(bool pt_page_shown);

// The tabs the excitation run disables, in order, for the tab shown when it begins (the
// excitation tab 1 is never disabled).
std::vector<int> tabs_locked_by_excitation_run(int tab_shown);

}  // namespace zlink
