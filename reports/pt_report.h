#pragma once
// The PT report file: nameplate, results and the secondary excitation curve of a PT test, as
// INI text and as stored (FF FE, the text unshifted, 00). Pure: the caller reads the controls.

#include <string>

#include "reports/excitation_points.h"

namespace reports {

struct PtReportValues {
    std::string report_name;  // Text39
    std::string test_date;    // Text57
    std::string test_time;    // Text62
    std::string pt_serial;    // Text63
    std::string pt_model;     // Text64
    int yjbm = 0;
    std::string upn_kv;       // Text25
    std::string primary;      // Combo17
    std::string usn;          // Combo16
    std::string secondary;    // Combo18
    std::string frequency;    // Combo19
    std::string winding;      // Text26
    std::string ratio;        // Text38
    std::string polarity;     // Text31
    std::string ratio_error;  // Text72
    float sec_rct = 0;        // secondary winding resistance, ohm
    ExcitationPoints excitation;
};

std::string pt_report_ini(const PtReportValues& values);
std::string pt_report_file(const PtReportValues& values);

}  // namespace reports
