/*
 * Writes the excitation curve as two label keys followed by voltage and current pairs;
 * peak_current picks the current array and the label that also begins each current key.
 */
#include "reports/excitation_points.h"

#include <algorithm>
#include <string>

#include "reports/report_formats.h"

namespace reports {

void write_excitation(ReportIni& ini, const ExcitationPoints& points) {
    constexpr const char* kSection = "Excitation";
    const std::string current_label = points.peak_current ? "Ipeak(A)" : "Irms(A)";
    const std::vector<float>& currents = points.peak_current ? points.ipeak : points.irms;
    ini.write(kSection, "Labels_V", "Urms(V)");
    ini.write(kSection, "Labels_A", current_label);
    const int available = static_cast<int>(std::min(points.urms.size(), currents.size()));
    // With uin 10 and arrays of 8 and 6 values, last is 5. An empty array gives -1, so only the
    // labels are written.
    const int last = std::min(points.uin, available - 1);
    for (int i = 0; i <= last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // Point 3 gets the voltage key "Urms(V) 3:".
        const std::string number = " " + std::to_string(i) + ":";
        ini.write(kSection, "Urms(V)" + number, voltage_text(points.urms[at]));
        ini.write(kSection, current_label + number, current_text(currents[at]));
    }
}

}  // namespace reports
