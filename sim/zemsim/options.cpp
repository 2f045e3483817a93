#include "sim/zemsim/options.h"

#include <charconv>
#include <cmath>

namespace sim {

std::string parse_options(const std::vector<std::string>& args, ZemsimOptions& out) {
    std::vector<std::string> faults;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--model") {
            if (!value(v)) return "--model needs a number or 'none'";
            if (v == "none") {
                out.config.current.model_word.reset();
                continue;
            }
            float model = 0;
            const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), model);
            if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(model)) {
                return "bad model word '" + v + "'";
            }
            out.config.current.model_word = model;
        } else if (a == "--dut") {
            if (!value(v) || (v != "ct" && v != "pt")) return "--dut needs ct or pt";
            out.config.dut.type = v == "ct" ? DeviceUnderTest::Type::Ct : DeviceUnderTest::Type::Pt;
        } else if (a == "--fault") {
            if (!value(v)) return "--fault needs a fault";
            faults.push_back(v);
        } else if (a == "--conf") {
            if (!value(v) || v.empty()) return "--conf needs a file name";
            out.conf_path = v;
        } else {
            return "unknown option '" + a + "'";
        }
    }
    // Faults after the device type, so that wiring faults reach the chosen device.
    for (const std::string& f : faults) {
        if (f == "polarity") {
            out.config.dut.set_wiring(Wiring::Reversed);
        } else if (f == "open") {
            out.config.dut.set_wiring(Wiring::Open);
        } else if (std::string e = parse_fault(f, out.config.wave_faults, out.config.volt_faults,
                                               out.config.cur_faults);
                   !e.empty()) {
            return e;
        }
    }
    return {};
}

}  // namespace sim
