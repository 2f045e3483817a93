// Form1: what the reports take from the window, read once at the moment of the save. The CT
// report file and the CT workbook are both written from ct_report_values(), the PT report file
// and the PT workbook from pt_report_values().

#include <algorithm>

#include "app/form1.h"
#include "app/modules.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/trim.h"
#include "reports/installation_info.h"
#include "settings/settings_keys.h"

namespace app {

namespace {

// Rows 0 to 4 and columns 0 to 6 as the grid shows them; cells the grid lacks are empty.
reports::GridTexts grid_texts(forms::Grid& grid) {
    reports::GridTexts texts;
    for (int row = 0; row < static_cast<int>(texts.size()); ++row) {
        for (int col = 0; col < 7; ++col) {
            texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                row < grid.Rows() && col < grid.Cols() ? grid.TextMatrix(row, col) : "";
        }
    }
    return texts;
}

template <class Source>
std::vector<float> floats(const Source& source) {
    return std::vector<float>(source.begin(), source.end());
}

reports::CtSettingsTexts settings_texts(Form1& f) {
    return {f.Combo8.Text(),  f.Combo6.Text(),
            f.Combo7.Text(),  f.Combo4.Text(),
            f.Combo1.Text(),  f.Combo3.Text(),
            f.Combo5.Text(),  f.Combo2.Text(),
            f.Text68.Text(),  f.Combo11.Text(),
            f.Text69.Text(),  f.Combo12.Text(),
            f.Combo15.Text(), f.Text19.Text(),
            f.Text58.Text(),  f.Text59.Text(),
            f.Text60.Text(),  f.Text61.Text(),
            f.Text30.Text(),  {f.Combo20[0].Text(), f.Combo20[1].Text(), f.Combo20[2].Text()},
            f.Combo9.Text()};
}

reports::CtResultTexts result_texts(Form1& f) {
    return {f.Text1.Text(),   f.Text2.Text(),  f.Text27.Text(), f.Text16.Text(), f.Text24.Text(),
            f.Combo13.Text(), f.Text70.Text(), f.Text40.Text(), f.Text41.Text(), f.Text65.Text(),
            f.Text67.Text(),  f.Text3.Text(),  f.Text15.Text(), f.Text18.Text(), f.Text6.Text(),
            f.Text7.Text(),   f.Text22.Text(), f.Text5.Text(),  f.Text4.Text(),  f.Text56.Text(),
            f.Text32.Text(),  f.Text33.Text(), f.Text34.Text(), f.Text23.Text(), f.Text35.Text(),
            f.Text66.Text(),  f.Text71.Text()};
}

reports::ExcitationPoints excitation_points(const Form1& f) {
    return {f.ct_params[ct::standard] == "60044-6", floats(f.exc_urms), floats(f.exc_irms),
            floats(f.exc_ipeak), f.uin};
}

// The burden test's raw values; the ratio and winding-resistance stages keep none yet, so
// their cells hold 0.
reports::CtRawData raw_data(const Form1& f) {
    reports::CtRawData raw;
    raw.fzzkdy = f.link_state.fzzkdy;
    raw.fzzkdl = f.link_state.fzzkdl;
    return raw;
}

}  // namespace

reports::CtReportValues Form1::ct_report_values() {
    reports::CtReportValues v;
    v.settings = settings_texts(*this);
    v.flags = {Combo10.Text(),
               v.settings.duty_cycle,
               Check6.Value(),
               Check7.Value(),
               Check8.Value(),
               Check14.Value(),
               Check10.Value(),
               Check12.Value(),
               Check9.Value(),
               v.settings.accuracy,
               yjbm};
    const std::string version = reports::read_version_line(platform::drive_map().program_folder());
    set_app_path();
    v.info = {Text10.Text(),
              Text11.Text(),
              Text29.Text(),
              Text13.Text(),
              Text12.Text(),
              reports::read_device_value(settings_file().path(), "device"),
              reports::read_device_value(settings_file().path(), "sn"),
              version};
    v.results = result_texts(*this);
    v.ratio_grid = grid_texts(MSFlexGrid2);
    v.phase_grid = grid_texts(MSFlexGrid1);
    v.excitation = excitation_points(*this);
    read_kept_curves(v);
    v.assess = Check17.Value();
    v.assess_text_en = report_state.assess_text_en;
    v.exc_remanence = floats(exc_remanence);
    v.exc_inductance = floats(ct_results.exc_inductance);
    v.raw = raw_data(*this);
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
    v.excitation = excitation_points(*this);
    return v;
}

}  // namespace app
