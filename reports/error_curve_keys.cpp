/*
 * Writes the 10 % and 5 % error curves to their two ini sections as pairs of m and zl values under
 * indexed keys. A curve has a count key and is bounded by its count and its arrays; user points
 * have no count key and are bounded by their array size.
 */
#include "reports/error_curve_keys.h"

#include <algorithm>
#include <string>

#include "reports/report_formats.h"

namespace reports {
namespace {

// Points 0 .. last (0 alone when last is unset, as an unset count counts 0), as far as the
// arrays hold them; point 0 always.
void write_curve(ReportIni& ini, const char* section, const char* count_key,
                 const std::optional<int>& last, const std::string& m_key,
                 const std::string& zl_key, const std::vector<double>& m,
                 const std::vector<double>& zl) {
    ini.write(section, count_key, count_text(last));
    const int held = static_cast<int>(std::min(m.size(), zl.size()));
    // The shorter array sets the limit: with sizes 4 and 3, held is 3 and index 2 is the last one
    // written. With an empty array held - 1 is -1 and max lifts end to 0, so point 0 is read
    // through curve_entry, not by a direct index.
    const int end = std::max(0, std::min(last_curve_point(last), held - 1));
    for (int i = 0; i <= end; ++i) {
        ini.write(section, m_key + std::to_string(i), curve_point_text(curve_entry(m, i)));
        ini.write(section, zl_key + std::to_string(i), curve_point_text(curve_entry(zl, i)));
    }
}

// N is deduced from both arrays, so arrays of different lengths do not compile and m[i] and zl[i]
// stay in range.
template <std::size_t N>
void write_user_curve(ReportIni& ini, const char* section, const std::string& m_key,
                      const std::string& zl_key, const std::array<double, N>& m,
                      const std::array<double, N>& zl) {
    for (std::size_t i = 0; i < N; ++i) {
        ini.write(section, m_key + std::to_string(i), curve_point_text(m[i]));
        ini.write(section, zl_key + std::to_string(i), curve_point_text(zl[i]));
    }
}

}  // namespace

void write_error_curves(ReportIni& ini, const ErrorCurves& curves, const UserPoints& user) {
    write_curve(ini, "10%Data", "ww2", curves.last10, "m10_", "l10_", curves.m10, curves.zl10);
    write_curve(ini, "5%Data", "ww5", curves.last5, "m5_", "l5_", curves.m5, curves.zl5);
    write_user_curve(ini, "10%Data", "m10_user_", "l10_user_", user.m10, user.zl10);
    write_user_curve(ini, "5%Data", "m5_user_", "l5_user_", user.m5, user.zl5);
}

}  // namespace reports
