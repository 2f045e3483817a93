/*
 * Turns numbers into report text through fixed vb::Format patterns, so the decimals are settled
 * here and not by the callers.
 */
#include "reports/report_formats.h"

#include "vb/format.h"

namespace reports {

std::string voltage_text(double volts) {
    // 10000 itself falls through to three decimals, 1000 to four.
    if (volts > 10000) return vb::Format(volts, "#####0.00");
    if (volts > 1000) return vb::Format(volts, "#####0.000");
    return vb::Format(volts, "#####0.0000");
}

std::string current_text(double amps) {
    return vb::Format(amps, "###0.000000");
}

std::string curve_point_text(double value) {
    return vb::Format(value, "###0.00##");
}

std::string count_text(const std::optional<int>& count) {
    return count ? std::to_string(*count) : std::string();
}

}  // namespace reports
