#pragma once
// Excitation curves put into the main window's curve members as the curve stream leaves them
// (highest point first), for the curve views' tests and the cursor bench.

#include <cstdint>
#include <string>
#include <vector>

#include "app/form1.h"

namespace test_support {

// Points given lowest first; the winding resistance, the rated secondary current (chosen in
// Combo7 by its text) and the winding temperature of the CT they belong to.
inline void put_curve(app::Form1& f, const std::vector<double>& amps,
                      const std::vector<double>& volts, double rct = 0,
                      const std::string& rated_secondary = "5",
                      const std::string& temperature = "75") {
    f.exc_irms = {};
    f.exc_ipeak = {};
    f.exc_urms = {};
    const std::size_t n = amps.size();
    for (std::size_t i = 0; i < n; ++i) {
        f.exc_irms[n - 1 - i] = static_cast<float>(amps[i]);
        f.exc_ipeak[n - 1 - i] = static_cast<float>(amps[i] * 1.4142);
        f.exc_urms[n - 1 - i] = static_cast<float>(volts[i]);
    }
    f.uin = static_cast<std::int16_t>(n - 1);
    f.uin_single = static_cast<float>(n - 1);
    f.ct_results.rct_measured = rct;
    f.ct_params[app::ct::ct_temperature] = temperature;
    f.ct_params[app::ct::standard] = "60044-1";
    for (int i = 0; i < f.Combo7.ListCount(); ++i) {
        if (f.Combo7.List(i) == rated_secondary) f.Combo7.set_ListIndex(i);
    }
}

// The curve whose error curves have eight to forty points (a CT of 5 A): with Rct = 0 the
// 10 % curve's points at the measured currents can be computed by hand.
inline const std::vector<double> kSampleAmps{0.25, 0.5, 1, 2, 4, 8, 16};
inline const std::vector<double> kSampleVolts{20, 30, 40, 50, 60, 70, 80};

}  // namespace test_support
