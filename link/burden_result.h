#pragma once
// The burden test's result from the burden voltage and current: the impedance and the burden
// at rated secondary current as the result boxes show them, and the wiring fault, if any, that
// the operator is told after the stop.

#include <optional>
#include <string>

namespace zlink {

struct BurdenResult {
    // Both empty when nothing may be computed (the boxes stay empty).
    std::optional<std::string> impedance_text;  // "#0.0000" ohm
    std::optional<std::string> power_text;      // "#0.000" VA
    std::string fault_message;                  // empty: a normal end
};

// `volts` and `amps` as measured; `rated_secondary_amps` the leading number of the rated
// secondary current. The power is computed from the impedance as shown (four decimals).
// A current of 0 is the open load circuit: reported as such and never divided by.
BurdenResult burden_result(float volts, float amps, double rated_secondary_amps);

}  // namespace zlink
