#pragma once
// Excitation curves for the tests, written lowest point first and stored the way the program
// holds them: 35 singles per column, highest point first.

#include <array>
#include <cstddef>
#include <vector>

#include "eval/error_curve.h"
#include "eval/excitation_curve.h"

namespace eval_test {

struct TestCurve {
    std::array<float, 35> ipeak{};
    std::array<float, 35> irms{};
    std::array<float, 35> urms{};
    int uin = 0;

    // volts and amps ascending; the peak currents default to the rms currents.
    static TestCurve ascending(const std::vector<double>& volts, const std::vector<double>& amps,
                               const std::vector<double>& peak = {}) {
        TestCurve c;
        c.uin = static_cast<int>(volts.size()) - 1;
        for (std::size_t i = 0; i < volts.size(); ++i) {
            const std::size_t at = volts.size() - 1 - i;
            c.urms[at] = static_cast<float>(volts[i]);
            c.irms[at] = static_cast<float>(amps[i]);
            c.ipeak[at] = static_cast<float>(peak.empty() ? amps[i] : peak[i]);
        }
        return c;
    }

    eval::ExcitationCurve view() const { return {ipeak, irms, urms, uin}; }

    eval::ErrorCurveInput error_input(double rct, double temperature, double in) const {
        eval::ErrorCurveInput input;
        input.current = irms;
        input.urms = urms;
        input.uin = uin;
        input.rct_measured = rct;
        input.temperature = temperature;
        input.rated_secondary = in;
        return input;
    }
};

}  // namespace eval_test
