// Form1: what the reports take from the window, read once at the moment of the save. The CT
// report file and the CT workbook are both written from ct_report_values(), the PT report file
// and the PT workbook from pt_report_values().

#include <algorithm>
#include <array>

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
    return {.frequency = f.Combo8.Text(),
            .primary = f.Combo6.Text(),
            .secondary = f.Combo7.Text(),
            .power_factor = f.Combo4.Text(),
            .burden_va = f.Combo1.Text(),
            .accuracy = f.Combo3.Text(),
            .alf_fs = f.Combo5.Text(),
            .extension = f.Combo2.Text(),
            .ktd = f.Text68.Text(),
            .tp = f.Combo11.Text(),
            .ts = f.Text69.Text(),
            .kssc = f.Combo12.Text(),
            .duty_cycle = f.Combo15.Text(),
            .t_al1 = f.Text19.Text(),
            .t1 = f.Text58.Text(),
            .t2 = f.Text59.Text(),
            .t_al2 = f.Text60.Text(),
            .tfr = f.Text61.Text(),
            .temperature = f.Text30.Text(),
            .winding = {f.Combo20[0].Text(), f.Combo20[1].Text(), f.Combo20[2].Text()},
            .standard = f.Combo9.Text()};
}

reports::CtResultTexts result_texts(Form1& f) {
    return {.knee_volts = f.Text1.Text(),
            .knee_amps = f.Text2.Text(),
            .polarity = f.Text27.Text(),
            .rct75 = f.Text16.Text(),
            .rct = f.Text24.Text(),
            .rct_reference = f.Combo13.Text(),
            .rct_converted = f.Text70.Text(),
            .burden = f.Text40.Text(),
            .burden_va = f.Text41.Text(),
            .eal = f.Text65.Text(),
            .alf = f.Text67.Text(),
            .composite = f.Text3.Text(),
            .fs = f.Text15.Text(),
            .ts = f.Text18.Text(),
            .lu = f.Text6.Text(),
            .ktd = f.Text7.Text(),
            .peak_error = f.Text22.Text(),
            .ls = f.Text5.Text(),
            .kr = f.Text4.Text(),
            .kssc = f.Text56.Text(),
            .ratio = f.Text32.Text(),
            .ratio_error = f.Text33.Text(),
            .phase = f.Text34.Text(),
            .turns_ratio = f.Text23.Text(),
            .turns_error = f.Text35.Text(),
            .guess_ratio = f.Text66.Text(),
            .coarse_ratio = f.Text71.Text()};
}

// The excitation curve of a report of the CT (`of_pt` false) or of the PT. A CT and a PT run
// fill the same arrays: a report holds the curve only when its own device's run left it, and
// otherwise the curve of no run, as after the clearing of the test data (one point at zero).
bool curve_is_of(const Form1& f, bool of_pt) {
    return f.curve_of_pt == of_pt;
}

template <class Source>
std::vector<float> curve_floats(const Form1& f, bool of_pt, const Source& source) {
    return curve_is_of(f, of_pt) ? floats(source) : std::vector<float>(source.size(), 0.0F);
}

reports::ExcitationPoints excitation_points(const Form1& f, bool of_pt) {
    return {f.ct_params[ct::standard] == "60044-6", curve_floats(f, of_pt, f.exc_urms),
            curve_floats(f, of_pt, f.exc_irms), curve_floats(f, of_pt, f.exc_ipeak),
            curve_is_of(f, of_pt) ? f.uin : 0};
}

// Steps of each burden in the evaluation's EMF/current tables (elements 1 to 5).
constexpr int kStepsPerBurden = 5;

// An EMF/current table of the ratio evaluation as the report lists it: elements 0 to `last`
// (-1: none) as numbers, the others empty, as never filled.
std::array<sheets::CellValue, 7> emf_table(const std::array<float, 7>& table, int last) {
    std::array<sheets::CellValue, 7> cells;
    for (int k = 0; k <= last; ++k) {
        cells[static_cast<std::size_t>(k)] =
            static_cast<double>(table[static_cast<std::size_t>(k)]);
    }
    return cells;
}

// The raw values of the winding-resistance, burden and ratio tests, as the link and the ratio
// evaluation keep them.
reports::CtRawData raw_data(const Form1& f) {
    const zlink::LinkState& link = f.link_state;
    const eval::RatioStageData& stage = link.ratio.data;
    const eval::RatioResults& ratio = f.ct_results.ratio;
    reports::CtRawData raw;
    raw.dc_winding_volts = link.dc.winding_volts;
    raw.dc_amps = link.dc.dc_current;
    raw.dc_total_volts = link.dc.total_volts;
    // The burden test's stop clears its values on the link; the report shows what was measured.
    raw.burden_volts = link.burden_measured.volts;
    raw.burden_amps = link.burden_measured.amps;
    raw.ratio_secondary_volts = link.volt.czbbdyerci;
    raw.ratio_primary_volts = stage.bbipndy;
    raw.step_levels = stage.bbdy;
    raw.step_amplitudes = stage.bbdyjsz;
    raw.step_amps = stage.bbisndl;
    raw.step_phase_times_1 = stage.bbisnuixwtime;
    raw.step_phase_times_2 = stage.bbisndlgltime;
    raw.step_secondary_volts = stage.bbisndy;
    raw.regulation_amps = link.ratio.bbisnccdl;
    raw.regulation_phase_times_1 = link.ratio.bbisnuixwcctime;
    raw.regulation_phase_times_2 = link.ratio.bbisndlglcctime;
    // Before the first evaluation the tables hold nothing; each evaluation fills the origin and
    // the five rated-burden steps, and the lower-limit steps when the test measured them.
    const bool evaluated = ratio.emf_table_count > 0;
    const bool lower_burden = ratio.emf_table_count > kStepsPerBurden;
    const int rated_last = evaluated ? kStepsPerBurden : -1;
    const int lower_last = !evaluated ? -1 : lower_burden ? kStepsPerBurden : 0;
    raw.rated_burden_emf = emf_table(ratio.jcbbdy, rated_last);
    raw.rated_burden_amps = emf_table(ratio.jcbbisndl, rated_last);
    raw.lower_burden_emf = emf_table(ratio.jcbbxxdy, lower_last);
    raw.lower_burden_amps = emf_table(ratio.jcbbxxisndl, lower_last);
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
    v.excitation = excitation_points(*this, false);
    read_kept_curves(v);
    v.assess = Check17.Value();
    v.assess_text_en = report_state.assess_text_en;
    v.exc_remanence = curve_floats(*this, false, exc_remanence);
    v.exc_inductance = curve_floats(*this, false, ct_results.exc_inductance);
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
    v.sec_rct = sec_rct;
    v.excitation = excitation_points(*this, true);
    return v;
}

}  // namespace app
