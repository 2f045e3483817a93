/*
 * Turns the PT test values into the bytes of a stored report. The ini text is built section by
 * section in a single object, the excitation data is added last, and the result is then wrapped
 * into the stored form.
 */
#include "reports/pt_report.h"

#include "reports/ini_value.h"
#include "reports/report_bytes.h"
#include "vb/format.h"

namespace reports {

std::string pt_report_ini(const PtReportValues& v) {
    ReportIni ini;
    constexpr const char* report = "PT Test Report";
    // The report name, serial number and type go through text_to_hex; the other texts are written
    // as they are.
    ini.write(report, "Report:", text_to_hex(v.report_name));
    ini.write(report, "Date:", v.test_date + "    " + v.test_time);
    ini.write(report, "PT SN:", text_to_hex(v.pt_serial));
    ini.write(report, "PT Type:", text_to_hex(v.pt_model));
    ini.write(report, "yjbm:", std::to_string(v.yjbm));
    ini.write(report, "Test:", "Zemtrax");
    ini.write(report, "country:", "");

    constexpr const char* settings = "Settings";
    ini.write(settings, "Upn(KV):", v.upn_kv);
    ini.write(settings, "Primary:", v.primary);
    ini.write(settings, "Usn:", v.usn);
    ini.write(settings, "Secondary:", v.secondary);
    ini.write(settings, "Frequency:", v.frequency);
    ini.write(settings, "Winding:", v.winding);

    constexpr const char* results = "Results";
    ini.write(results, "Ratio:", v.ratio);
    // Only this exact text gives "1"; any other polarity, an empty one included, is stored as "0".
    ini.write(results, "pol.:", v.polarity == "加极性" ? "1" : "0");
    ini.write(results, "Error:", v.ratio_error);
    ini.write(results, "sec_rct:", vb::Format(static_cast<double>(v.sec_rct), "###0.0000") + " Ω");
    // This is the index of the last excitation point, one less than their number.
    ini.write(results, "uin:", std::to_string(v.excitation.uin));

    write_excitation(ini, v.excitation);
    return ini.bytes();
}

std::string pt_report_file(const PtReportValues& values) {
    return stored_report_bytes(pt_report_ini(values), LineShift::None);
}

}  // namespace reports
