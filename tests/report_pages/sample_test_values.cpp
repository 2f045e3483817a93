/*
 * Builds fixed sample inputs for the report tests. A synthetic excitation curve, computed point by
 * point from an index, feeds both the CT and the PT values; the rest is constant text and simple
 * series. The CT data come in two parts, the measured values and the page inputs, and ct_job joins
 * them into one build request. Facts such as the knee point and the last curve index stand in both
 * parts, so a change to one has to be made in the other too.
 */
#include "tests/report_pages/sample_test_values.h"

#include <cmath>

namespace report_samples {
namespace {

constexpr int kPoints = 20;

// Voltage over current of a core that saturates: steep below the knee, flat above it.
float volts_at(int i) {
    // The current grows by 35% a step, which spaces the points evenly on a logarithmic axis. i = 0
    // gives 0.001 A and about 20 V; i = 19 gives about 0.3 A and 418 V, where tanh has reached 1
    // and only the 60 * amps term still rises.
    const double amps = 0.001 * std::pow(1.35, i);
    return static_cast<float>(400 * std::tanh(amps / 0.02) + 60 * amps);
}
// Repeats the current formula of volts_at. Both must change together, or the voltage and current
// of one index no longer belong to the same point.
float amps_at(int i) {
    return static_cast<float>(0.001 * std::pow(1.35, i));
}

}  // namespace

reports::CtReportValues ct_values(const std::string& ct_class, const std::string& accuracy) {
    reports::CtReportValues v;
    v.info.report_name = "样品" + ct_class;
    v.info.test_date = "2026-12-12";
    v.info.test_time = "10:20:30";
    v.info.ct_serial = "CT-0815";
    v.info.ct_model = "LZZBJ9-10";
    v.flags.ct_class = ct_class;
    v.settings.frequency = "50";
    v.settings.primary = "600";
    v.settings.secondary = "5";
    v.settings.burden_va = "15";
    v.settings.power_factor = "0.8";
    v.settings.accuracy = accuracy;
    v.settings.alf_fs = ct_class == "M" ? "10" : "20";
    v.settings.duty_cycle = "C-O";
    v.settings.temperature = "25";
    v.settings.winding = {"1", "1", "2"};
    v.settings.standard = "IEC 61869-2";
    v.results.knee_volts = "385.2";
    v.results.knee_amps = "0.0315";
    v.results.polarity = "减极性";
    v.results.rct75 = "0.3125";
    v.results.ratio = "600/5";
    v.results.ratio_error = "0.052";
    v.results.phase = "3.1";
    // The index of the last point, not the count: 19 for the 20 points pushed below.
    v.excitation.uin = kPoints - 1;
    for (int i = 0; i < kPoints; ++i) {
        // Highest point first, as the board streams them.
        const int k = kPoints - 1 - i;
        v.excitation.urms.push_back(volts_at(k));
        v.excitation.irms.push_back(amps_at(k));
        v.excitation.ipeak.push_back(amps_at(k) * 1.6f);
        v.exc_remanence.push_back(0);
        v.exc_inductance.push_back(volts_at(k) / amps_at(k) / 314.f);
    }
    // Last indexes again: 29 for 30 points.
    v.curves.last10 = 29;
    v.curves.last5 = 29;
    for (int i = 0; i < 30; ++i) {
        // m runs from 5 to 48.5 and is never 0, so the divisions below are defined. zl10 falls
        // from 12 to about 1.24, zl5 from 8 to about 0.82.
        const float m = 5.0f + 1.5f * static_cast<float>(i);
        v.curves.m10.push_back(m);
        v.curves.zl10.push_back(60.0f / m);
        v.curves.m5.push_back(m);
        v.curves.zl5.push_back(40.0f / m);
    }
    // Row 0 holds the column headings, rows 1 and 2 one burden each. The phase grid copies row 0,
    // so both grids keep the same columns.
    v.ratio_grid[0] = {"VA", "COSΦ", "1%", "5%", "20%", "100%", "120%"};
    v.ratio_grid[1] = {"15", "0.8", "-0.15", "-0.09", "-0.05", "-0.02", "-0.01"};
    v.ratio_grid[2] = {"3.75", "1", "0.12", "0.08", "0.05", "0.03", "0.02"};
    v.phase_grid[0] = v.ratio_grid[0];
    v.phase_grid[1] = {"15", "0.8", "8.5", "5.2", "3.1", "1.9", "1.5"};
    v.phase_grid[2] = {"3.75", "1", "4.0", "2.6", "1.7", "1.1", "0.9"};
    return v;
}

reports::CtWorkbookValues ct_inputs(const std::string& ct_class, const std::string& accuracy) {
    reports::CtWorkbookValues in;
    in.ct_class = ct_class;
    in.class_box = ct_class;
    in.accuracy_box = accuracy;
    in.duty_cycle = "C-O";
    in.standard = "61869-2";
    in.yjbm = 3;
    in.uin = kPoints - 1;
    in.excitation = in.ratio = in.winding_resistance = in.burden = in.polarity = in.fast_ratio =
        true;
    in.assessment = true;
    in.assess_text = "励磁特性合格; 变比合格";
    in.verdict = "通过";
    // Must stay equal to results.knee_volts and results.knee_amps in ct_values, which describe the
    // same knee.
    in.knee_voltage = "385.2";
    in.knee_current = "0.0315";
    return in;
}

reports::CtWorkbookJob ct_job(const std::string& template_path, const std::string& file_path,
                              const std::string& ct_class, const std::string& accuracy,
                              const std::string& duty_cycle) {
    reports::CtWorkbookJob job;
    job.template_path = template_path;
    job.file_path = file_path;
    job.data = ct_values(ct_class, accuracy);
    // Both helpers preset "C-O", and the duty cycle is held in the data and in the page inputs, so
    // it is overwritten in both places.
    job.data.settings.duty_cycle = duty_cycle;
    job.pages = ct_inputs(ct_class, accuracy);
    job.pages.duty_cycle = duty_cycle;
    return job;
}

reports::PtReportValues pt_values() {
    reports::PtReportValues v;
    v.report_name = "N";
    v.test_date = "2026-12-12";
    v.test_time = "11:00:00";
    v.pt_serial = "PT-7";
    v.pt_model = "JDZX9-10";
    v.upn_kv = "35";
    v.primary = "A-N";
    v.usn = "100/√3";
    v.secondary = "a-n";
    v.frequency = "50Hz";
    v.winding = "1";
    v.ratio = "35.012kV : 100V";
    v.polarity = "减极性";
    v.ratio_error = "0.034";
    v.sec_rct = 0.21875f;
    v.excitation.uin = kPoints - 1;
    for (int i = 0; i < kPoints; ++i) {
        const int k = kPoints - 1 - i;
        // A third of the CT curve's voltage at the same current: about 139 V at the highest point,
        // which again comes first.
        v.excitation.urms.push_back(volts_at(k) / 3);
        v.excitation.irms.push_back(amps_at(k));
        v.excitation.ipeak.push_back(amps_at(k) * 1.6f);
    }
    v.yjbm = 3;
    return v;
}

}  // namespace report_samples
