#pragma once
// The excitation curve as the report files write it (CT and PT alike).

#include <vector>

#include "reports/report_ini.h"

namespace reports {

struct ExcitationPoints {
    // The current keys carry the peak current (standard "60044-6"), else the rms current.
    bool peak_current = false;
    std::vector<float> urms;
    std::vector<float> irms;
    std::vector<float> ipeak;
    int uin = 0;  // index of the last point written
};

// Section "Excitation": the two label keys, then per point 0 .. uin its voltage and current
// key. Points that the arrays do not hold are not written.
void write_excitation(ReportIni& ini, const ExcitationPoints& points);

}  // namespace reports
