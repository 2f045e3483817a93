/*
 * Builds the INI text of a CT report and, from that text, the bytes to store. ct_report_ini takes
 * one ReportIni through the section writers, which only add keys to it, and reads the bytes out at
 * the end. ct_report_file calls it and puts the line shift on top, so both always describe the
 * same values. The uneven blanks and colons in the key strings are part of the keys as written.
 */
#include "reports/ct_report.h"

#include <algorithm>

#include "platform/trim.h"
#include "reports/error_curve_keys.h"
#include "reports/ini_value.h"
#include "reports/report_bytes.h"
#include "reports/report_formats.h"

namespace reports {
namespace {

// Class, duty cycle and accuracy are read from the flags here, while the settings struct holds its
// own duty cycle and accuracy. The caller has to fill both.
void write_flags(ReportIni& ini, const CtReportValues& v) {
    constexpr const char* s = "Flag";
    const CtReportFlags& f = v.flags;
    ini.write(s, "combo10.text:", f.ct_class);
    ini.write(s, "combo15.text:", f.duty_cycle);
    ini.write(s, "check6.value:", std::to_string(f.excitation));
    ini.write(s, "check7.value:", std::to_string(f.ratio));
    ini.write(s, "check8.value:", std::to_string(f.rct));
    ini.write(s, "check14.value:", std::to_string(f.fast_ratio));
    ini.write(s, "check10.value:", std::to_string(f.burden));
    ini.write(s, "check12.value:", std::to_string(f.polarity));
    // An unset count is written as "", which keeps "never evaluated" apart from a last index of 0.
    ini.write(s, "ww2:", count_text(v.curves.last10));
    ini.write(s, "ww5:", count_text(v.curves.last5));
    ini.write(s, "check9.value:", std::to_string(f.rounding));
    ini.write(s, "combo3.text:", f.accuracy);
    ini.write(s, "yjbm:", std::to_string(f.yjbm));
}

// Name, serial number and model are free text and go through text_to_hex, so a line break or an
// equals sign in them cannot disturb the INI lines. Device, device number and version go in as
// they are.
void write_info(ReportIni& ini, const CtReportInfo& info) {
    constexpr const char* s = "Zemtrax Report";
    ini.write(s, "Report:", text_to_hex(info.report_name));
    ini.write(s, "Date:", info.test_date + "    " + info.test_time);
    ini.write(s, "CT SN: ", text_to_hex(info.ct_serial));
    ini.write(s, "CT Type:", text_to_hex(info.ct_model));
    ini.write(s, "Test:", "Zemtrax");
    ini.write(s, "Test1:", info.device);
    ini.write(s, "Test SN:", info.device_sn);
    ini.write(s, "Version:", info.version);
    ini.write(s, "country: ", "");
}

// Takes all the values because the class is stored with the flags. Accuracy and alf_fs each fill
// two keys, and unlike on the data sheet they are written as they stand, without blanking the
// lists the class does not fill.
void write_settings(ReportIni& ini, const CtReportValues& v) {
    constexpr const char* s = "Settings";
    const CtSettingsTexts& t = v.settings;
    ini.write(s, "CT Type: ", v.flags.ct_class);
    ini.write(s, "Frequenc : ", t.frequency);
    ini.write(s, "Primary Current (A): ", t.primary);
    ini.write(s, "Secondary Current (A): ", t.secondary);
    ini.write(s, "Power Factor : ", t.power_factor);
    ini.write(s, "Rated Burden(VA):", t.burden_va);
    ini.write(s, "Composite Error: ", t.accuracy);
    ini.write(s, "ALF: ", t.alf_fs);
    ini.write(s, "Accuracy:", t.accuracy);
    ini.write(s, "FS: ", t.alf_fs);
    ini.write(s, "Extention(%):", t.extension);
    ini.write(s, "Ktd: ", t.ktd);
    ini.write(s, "Tp(ms): ", t.tp);
    ini.write(s, "Ts(ms): ", t.ts);
    ini.write(s, "Kssc: ", t.kssc);
    ini.write(s, "Duty Cycle: ", t.duty_cycle);
    ini.write(s, "t-al1(ms): ", t.t_al1);
    ini.write(s, "t1(ms): ", t.t1);
    ini.write(s, "t2(ms): ", t.t2);
    ini.write(s, "t-al2(ms): ", t.t_al2);
    ini.write(s, "tfr(ms): ", t.tfr);
    // Written a second time by the original writer; the key keeps its first place.
    ini.write(s, "Ktd: ", t.ktd);
    ini.write(s, "CT Temperature:", t.temperature);
    ini.write(s, "Winding: ",
              t.winding[0] + "S" + t.winding[1] + "   " + t.winding[0] + "S" + t.winding[2]);
    ini.write(s, "Standard: ", t.standard);
}

void write_results(ReportIni& ini, const CtReportValues& v) {
    constexpr const char* s = "Results";
    const CtResultTexts& r = v.results;
    // The voltage alone decides: with "无拐点" in it, both knee keys become a single space, even if
    // the current still holds a number.
    const bool no_knee = r.knee_volts == " " || r.knee_volts == "无拐点";
    ini.write(s, "Knee Point(V): ", no_knee ? " " : r.knee_volts);
    ini.write(s, "Knee Point(A): ", no_knee ? " " : r.knee_amps);
    // A two-way choice: only the exact text "加极性" gives positive, and everything else, an empty
    // text included, gives negative.
    ini.write(s, "Polarity: ", r.polarity == "加极性" ? "positive" : "negative");
    ini.write(s, "RCT75: ", r.rct75);
    // The key name is fixed, but the value is the resistance as tested, which the data sheet
    // labels with the entered temperature.
    ini.write(s, "RCT25: ", r.rct);
    ini.write(s, "RCT1: ", r.rct_reference);
    ini.write(s, "RCT2: ", r.rct_converted);
    ini.write(s, "Burden: ", r.burden);
    ini.write(s, "Burden_va: ", r.burden_va);
    ini.write(s, "Eal(V): ", r.eal);
    ini.write(s, "ALF", r.alf);
    ini.write(s, "Composite Error: ", r.composite);
    ini.write(s, "FS: ", r.fs);
    ini.write(s, "Ts: ", r.ts);
    ini.write(s, "Lu: ", r.lu);
    ini.write(s, "Ktd: ", r.ktd);
    ini.write(s, "Peak Inst. Error: ", r.peak_error);
    ini.write(s, "Ls: ", r.ls);
    ini.write(s, "Kr: ", r.kr);
    ini.write(s, "Kssc: ", r.kssc);
    ini.write(s, "Rated Ratio: ", "");
    ini.write(s, "Ratio: ", r.ratio);
    ini.write(s, "Ratio Error (%): ", r.ratio_error);
    ini.write(s, "Phase Displacement(min): ", r.phase);
    ini.write(s, "Turn Ratio: ", r.turns_ratio);
    ini.write(s, "Turn Ratio Error(%): ", r.turns_error);
    ini.write(s, "Guess Ratio: ", r.guess_ratio);
    ini.write(s, "Coarse Ratio: ", r.coarse_ratio);
    // This is the last index of the excitation points, not their count.
    ini.write(s, "uin: ", std::to_string(v.excitation.uin));
}

// Rows 0 to 3: the header row and the three burden rows.
void write_grid(ReportIni& ini, const char* section, const GridTexts& grid) {
    // One row fewer than the grid holds; the fifth row goes to the data sheet only.
    constexpr std::size_t kRows = 4;
    for (std::size_t row = 0; row < kRows; ++row) {
        for (std::size_t col = 0; col < grid[row].size(); ++col) {
            // Row 1, column 3 gives the key " 1_ 3", with a blank before each number.
            const std::string key = " " + std::to_string(row) + "_ " + std::to_string(col);
            ini.write(section, key, platform::trim(grid[row][col], " "));
        }
    }
}

// Writes all ten pairs, also those still 0, under keys such as " 0_A" and " 0_V". Amps and volts
// have the same fixed length, so one index serves both.
void write_user_points(ReportIni& ini, const UserPoints& user) {
    constexpr const char* s = "User Data";
    for (std::size_t i = 0; i < user.amps.size(); ++i) {
        const std::string number = " " + std::to_string(i);
        ini.write(s, number + "_A", current_text(user.amps[i]));
        ini.write(s, number + "_V", voltage_text(user.volts[i]));
    }
}

void write_assessment(ReportIni& ini, const CtReportValues& v) {
    // Exactly 1 counts as ticked. With any other value the flag is "0" and the text key is left
    // out, not written empty.
    if (v.assess == 1) {
        ini.write("Assess", "AssessFlag", "1");
        ini.write("Assess", "CT Assess", v.assess_text_en);
    } else {
        ini.write("Assess", "AssessFlag", "0");
    }
}

}  // namespace

// The calls set the order of the sections in the text. Settings and Results share key names such
// as "Ktd: ", so each writer has to name its own section.
std::string ct_report_ini(const CtReportValues& values) {
    ReportIni ini;
    write_flags(ini, values);
    write_info(ini, values.info);
    write_settings(ini, values);
    write_results(ini, values);
    write_grid(ini, "Ratio (Ipn%)", values.ratio_grid);
    write_grid(ini, "Phase Displacement(min)(Ipn%)", values.phase_grid);
    write_excitation(ini, values.excitation);
    write_user_points(ini, values.user);
    write_error_curves(ini, values.curves, values.user);
    write_assessment(ini, values);
    return ini.bytes();
}

std::string ct_report_file(const CtReportValues& values) {
    return stored_report_bytes(ct_report_ini(values), LineShift::ByLine);
}

}  // namespace reports
