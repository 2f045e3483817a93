// Form1: what the report files take from the window, read at the moment of the save.

#include <algorithm>
#include <fstream>

#include "app/form1.h"
#include "app/modules.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/text_encoding.h"
#include "platform/trim.h"
#include "settings/settings_keys.h"

namespace app {

namespace {

// The first line of the version file in the program folder ("" when it is missing or empty).
std::string version_line() {
    std::ifstream in(platform::drive_map().program_folder() / "版本.txt", std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return platform::gbk_to_utf8(line);
}

// [Deviceflag] key of "Autoflag.ini", blanks removed.
std::string device_value(const settings::SettingsFile& file, std::string_view key) {
    const std::string value =
        platform::GetPrivateProfileString("Deviceflag", key, "", 128, file.path());
    return std::string(platform::trim(value, " "));
}

reports::GridTexts grid_texts(forms::Grid& grid) {
    reports::GridTexts texts;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 7; ++col) {
            texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                row < grid.Rows() && col < grid.Cols() ? grid.TextMatrix(row, col) : "";
        }
    }
    return texts;
}

}  // namespace

reports::CtReportValues Form1::ct_report_values() {
    reports::CtReportValues v;
    v.flags = {Combo10.Text(),
               Combo15.Text(),
               Check6.Value(),
               Check7.Value(),
               Check8.Value(),
               Check14.Value(),
               Check10.Value(),
               Check12.Value(),
               Check9.Value(),
               Combo3.Text(),
               yjbm};
    const std::string version = version_line();
    set_app_path();
    v.info = {Text10.Text(),
              Text11.Text(),
              Text29.Text(),
              Text13.Text(),
              Text12.Text(),
              device_value(settings_file(), "device"),
              device_value(settings_file(), "sn"),
              version};
    v.settings = {Combo8.Text(),  Combo6.Text(),
                  Combo7.Text(),  Combo4.Text(),
                  Combo1.Text(),  Combo3.Text(),
                  Combo5.Text(),  Combo2.Text(),
                  Text68.Text(),  Combo11.Text(),
                  Text69.Text(),  Combo12.Text(),
                  Combo15.Text(), Text19.Text(),
                  Text58.Text(),  Text59.Text(),
                  Text60.Text(),  Text61.Text(),
                  Text30.Text(),  {Combo20[0].Text(), Combo20[1].Text(), Combo20[2].Text()},
                  Combo9.Text()};
    v.results = {Text1.Text(),   Text2.Text(),  Text27.Text(), Text16.Text(), Text24.Text(),
                 Combo13.Text(), Text70.Text(), Text40.Text(), Text41.Text(), Text65.Text(),
                 Text67.Text(),  Text3.Text(),  Text15.Text(), Text18.Text(), Text6.Text(),
                 Text7.Text(),   Text22.Text(), Text5.Text(),  Text4.Text(),  Text56.Text(),
                 Text32.Text(),  Text33.Text(), Text34.Text(), Text23.Text(), Text35.Text(),
                 Text66.Text(),  Text71.Text()};
    v.ratio_grid = grid_texts(MSFlexGrid2);
    v.phase_grid = grid_texts(MSFlexGrid1);
    v.excitation = {ct_params[ct::standard] == "60044-6",
                    {exc_urms.begin(), exc_urms.end()},
                    {exc_irms.begin(), exc_irms.end()},
                    {exc_ipeak.begin(), exc_ipeak.end()},
                    uin};
    read_kept_curves(v);
    v.assess = Check17.Value();
    v.assess_text_en = report_state.assess_text_en;
    return v;
}

// The error curves as the evaluation left them (a curve never computed has a blank count) and
// the operator's own points of the curve views.
void Form1::read_kept_curves(reports::CtReportValues& values) {
    const auto curve = [](const eval::ErrorCurve& kept, std::optional<int>& last,
                          std::vector<double>& m, std::vector<double>& zl) {
        last = kept.empty() ? std::nullopt : std::optional<int>(kept.last);
        m.clear();
        zl.clear();
        for (const eval::ErrorCurvePoint& point : kept.entries) {
            m.push_back(point.m);
            zl.push_back(point.zl);
        }
    };
    curve(ct_results.curve10, values.curves.last10, values.curves.m10, values.curves.zl10);
    curve(ct_results.curve5, values.curves.last5, values.curves.m5, values.curves.zl5);
    reports::UserPoints& user = values.user;
    std::copy_n(curve_view.user_amps.begin(), user.amps.size(), user.amps.begin());
    std::copy_n(curve_view.user_volts.begin(), user.volts.size(), user.volts.begin());
    std::copy_n(curve_view.user10_m.begin(), user.m10.size(), user.m10.begin());
    std::copy_n(curve_view.user10_zl.begin(), user.zl10.size(), user.zl10.begin());
    std::copy_n(curve_view.user5_m.begin(), user.m5.size(), user.m5.begin());
    std::copy_n(curve_view.user5_zl.begin(), user.zl5.size(), user.zl5.begin());
}

reports::PtReportValues Form1::pt_report_values() {
    reports::PtReportValues v;
    v.report_name = Text39.Text();
    v.test_date = Text57.Text();
    v.test_time = Text62.Text();
    v.pt_serial = Text63.Text();
    v.pt_model = Text64.Text();
    v.yjbm = yjbm;
    v.upn_kv = Text25.Text();
    v.primary = Combo17.Text();
    v.usn = Combo16.Text();
    v.secondary = Combo18.Text();
    v.frequency = Combo19.Text();
    v.winding = Text26.Text();
    v.ratio = Text38.Text();
    v.polarity = Text31.Text();
    v.ratio_error = Text72.Text();
    // The PT winding resistance is kept by the PT test once it exists; until then it is 0.
    v.sec_rct = 0;
    v.excitation = {ct_params[ct::standard] == "60044-6",
                    {exc_urms.begin(), exc_urms.end()},
                    {exc_irms.begin(), exc_irms.end()},
                    {exc_ipeak.begin(), exc_ipeak.end()},
                    uin};
    return v;
}

}  // namespace app
