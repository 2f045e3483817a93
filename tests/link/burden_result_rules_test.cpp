// The burden result: impedance and burden at rated current as shown, and the wiring faults.

#include <gtest/gtest.h>

#include "link/burden_result.h"

namespace link_test {
namespace {

TEST(BurdenResultRules, ImpedancePowerAndWiringFaults) {
    struct Case {
        const char* name;
        float volts, amps;
        double isn;
        std::optional<std::string> z, va;
        std::string fault;
    };
    const Case cases[] = {
        {"5 A rated, 0.4 ohm", 2.0f, 5.0f, 5, "0.4000", "10.000", ""},
        {"1 A rated", 2.0f, 5.0f, 1, "0.4000", "0.400", ""},
        // The power comes from the impedance as shown, rounded to four decimals first.
        {"rounded impedance", 1.0f, 3.0f, 5, "0.3333", "8.333", ""},
        {"no voltage", 0.005f, 5.0f, 5, std::nullopt, std::nullopt, "请检查二次侧采集回路接线！"},
        {"low current", 2.0f, 0.005f, 5, "400.0000", "10000.000", "请检查负载阻抗回路接线！"},
        // No current at all is the same wiring fault, and nothing is divided by it.
        {"no current", 2.0f, 0.0f, 5, std::nullopt, std::nullopt, "请检查负载阻抗回路接线！"},
    };
    for (const Case& c : cases) {
        const zlink::BurdenResult r = zlink::burden_result(c.volts, c.amps, c.isn);
        EXPECT_EQ(r.impedance_text, c.z) << c.name;
        EXPECT_EQ(r.power_text, c.va) << c.name;
        EXPECT_EQ(r.fault_message, c.fault) << c.name;
    }
}

}  // namespace
}  // namespace link_test
