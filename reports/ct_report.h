#pragma once
// The values of a CT report: every value of a CT test as the main window shows it, read once
// at the save into CtReportValues. The report file (the INI text of the ".zem" file and its
// stored, line-shifted bytes, built here) and the workbook's data sheet (ct_data_sheet.h) are
// both written from them. Pure: the caller reads the controls.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "reports/excitation_points.h"
#include "sheets/cell_value.h"

namespace reports {

// [Flag]: the state the report's reader needs to lay the values out.
struct CtReportFlags {
    std::string ct_class;    // Combo10
    std::string duty_cycle;  // Combo15
    int excitation = 0;      // Check6 .. Check12: the report-content boxes
    int ratio = 0;           // Check7
    int rct = 0;             // Check8
    int fast_ratio = 0;      // Check14
    int burden = 0;          // Check10
    int polarity = 0;        // Check12
    int rounding = 0;        // Check9
    std::string accuracy;    // Combo3
    int yjbm = 0;
};

// [Zemtrax Report]: free text goes in hex.
struct CtReportInfo {
    std::string report_name;  // Text10
    std::string test_date;    // Text11
    std::string test_time;    // Text29
    std::string ct_serial;    // Text13
    std::string ct_model;     // Text12
    std::string device;       // [Deviceflag] "device"
    std::string device_sn;    // [Deviceflag] "sn"
    std::string version;      // first line of the version file
};

// [Settings]: the nameplate entries as shown.
struct CtSettingsTexts {
    std::string frequency;               // Combo8
    std::string primary;                 // Combo6
    std::string secondary;               // Combo7
    std::string power_factor;            // Combo4
    std::string burden_va;               // Combo1
    std::string accuracy;                // Combo3
    std::string alf_fs;                  // Combo5
    std::string extension;               // Combo2
    std::string ktd;                     // Text68
    std::string tp;                      // Combo11
    std::string ts;                      // Text69
    std::string kssc;                    // Combo12
    std::string duty_cycle;              // Combo15
    std::string t_al1;                   // Text19
    std::string t1;                      // Text58
    std::string t2;                      // Text59
    std::string t_al2;                   // Text60
    std::string tfr;                     // Text61
    std::string temperature;             // Text30
    std::array<std::string, 3> winding;  // Combo20 0..2
    std::string standard;                // Combo9
};

// [Results]: the result boxes as shown.
struct CtResultTexts {
    std::string knee_volts;     // Text1
    std::string knee_amps;      // Text2
    std::string polarity;       // Text27
    std::string rct75;          // Text16
    std::string rct;            // Text24
    std::string rct_reference;  // Combo13
    std::string rct_converted;  // Text70
    std::string burden;         // Text40
    std::string burden_va;      // Text41
    std::string eal;            // Text65
    std::string alf;            // Text67
    std::string composite;      // Text3
    std::string fs;             // Text15
    std::string ts;             // Text18
    std::string lu;             // Text6
    std::string ktd;            // Text7
    std::string peak_error;     // Text22
    std::string ls;             // Text5
    std::string kr;             // Text4
    std::string kssc;           // Text56
    std::string ratio;          // Text32
    std::string ratio_error;    // Text33
    std::string phase;          // Text34
    std::string turns_ratio;    // Text23
    std::string turns_error;    // Text35
    std::string guess_ratio;    // Text66
    std::string coarse_ratio;   // Text71
};

// Rows 0 to 4, columns 0 to 6 of a result grid: the report file takes rows 0 to 3, the data
// sheet all five.
using GridTexts = std::array<std::array<std::string, 7>, 5>;

struct UserPoints {
    std::array<double, 10> amps{};
    std::array<double, 10> volts{};
    std::array<double, 8> m10{};
    std::array<double, 8> zl10{};
    std::array<double, 8> m5{};
    std::array<double, 8> zl5{};
};

// The 5 % and 10 % error curves in the order in which they stand; the last index of each is
// unset before the first evaluation (written as "", and point 0 alone is written).
struct ErrorCurves {
    std::optional<int> last10;  // ww2
    std::optional<int> last5;   // ww5
    std::vector<double> m10, zl10, m5, zl5;
};

// The last point a report writes of an error curve: a count never set reads as 0, so point 0
// stands in every report, also before the first evaluation.
inline int last_curve_point(const std::optional<int>& last) {
    return last.value_or(0);
}
// Point i of a curve's column; a point the evaluation never computed reads as 0, as the window's
// cleared arrays hold it.
inline double curve_entry(const std::vector<double>& column, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < column.size()
               ? column[static_cast<std::size_t>(i)]
               : 0.0;
}

// The raw values of the winding-resistance, burden and ratio tests, as the program kept them:
// index 0 of the per-sample arrays is the preliminary sample of the ratio stage, index k ratio
// step k; the regulation samples are one per regulated step. The evaluation's EMF/current
// tables stay empty where it never filled them.
struct CtRawData {
    // The DC winding-resistance test: winding voltage, current and total voltage.
    float dc_winding_volts = 0, dc_amps = 0, dc_total_volts = 0;
    float burden_volts = 0, burden_amps = 0;  // the burden test's reading, none after a clearing
    float ratio_secondary_volts = 0;          // the ratio secondary voltage, as received
    float ratio_primary_volts = 0;            // primary voltage of the last ratio sample
    // Per ratio sample: target level (EMF), amplitude sent, exciting current, the two phase
    // times, and (from sample 0 on, ten of them) the secondary terminal voltage.
    std::array<float, 11> step_levels{}, step_amplitudes{}, step_amps{}, step_phase_times_1{},
        step_phase_times_2{};
    std::array<float, 10> step_secondary_volts{};
    // Per regulated step: current and the two phase times.
    std::array<float, 10> regulation_amps{}, regulation_phase_times_1{}, regulation_phase_times_2{};
    // The evaluation's step EMF and exciting current tables at the rated and the lower-limit
    // burden.
    std::array<sheets::CellValue, 7> rated_burden_emf, lower_burden_emf, rated_burden_amps,
        lower_burden_amps;
};

struct CtReportValues {
    CtReportFlags flags;
    CtReportInfo info;
    CtSettingsTexts settings;
    CtResultTexts results;
    GridTexts ratio_grid;  // MSFlexGrid2
    GridTexts phase_grid;  // MSFlexGrid1
    ExcitationPoints excitation;
    UserPoints user;
    ErrorCurves curves;
    int assess = 0;              // Check17
    std::string assess_text_en;  // the English assessment of the save

    // Shown only by the workbook's data sheet.
    std::vector<float> exc_remanence;   // per excitation point
    std::vector<float> exc_inductance;  // per excitation point, from the evaluation
    CtRawData raw;
};

// The INI text (GBK bytes, CR LF lines) before the line shift.
std::string ct_report_ini(const CtReportValues& values);

// The file as stored: FF FE, the line-shifted INI text, 00.
std::string ct_report_file(const CtReportValues& values);

}  // namespace reports
