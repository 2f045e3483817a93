#include "link/burden_result.h"

#include "vb/vb.h"

namespace zlink {

namespace {
constexpr float kLowestVolts = 0.01f;
constexpr float kLowestAmps = 0.01f;
}  // namespace

BurdenResult burden_result(float volts, float amps, double rated_secondary_amps) {
    BurdenResult r;
    if (volts < kLowestVolts) {
        r.fault_message = "请检查二次侧采集回路接线！";
        return r;
    }
    if (amps < kLowestAmps) r.fault_message = "请检查负载阻抗回路接线！";
    if (amps == 0) return r;
    const float ohms = volts / amps;
    r.impedance_text = vb::Format(ohms, "#0.0000");
    r.power_text = vb::Format(
        rated_secondary_amps * rated_secondary_amps * vb::Val(*r.impedance_text), "#0.000");
    return r;
}

}  // namespace zlink
