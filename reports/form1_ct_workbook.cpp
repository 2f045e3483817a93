// Form1: the CT report workbook of a save. The values are read from the window once, the
// workbook is built from the template beside the program with the progress window Form2, and
// the copy written into the day folder is opened for the operator with the desktop's
// application for it. A build that fails closes the progress window, leaves no workbook and
// tells the operator; the report file of the save stays.

#include <algorithm>
#include <exception>

#include "app/form1.h"
#include "app/modules.h"
#include "platform/paths.h"
#include "platform/runtime.h"
#include "reports/ct_workbook_build.h"
#include "reports/form2.h"
#include "reports/installation_info.h"
#include "reports/report_names.h"

namespace app {

namespace {

constexpr const char* kTemplateName = "tmp.xlsx";

template <std::size_t N>
void read_grid(forms::Grid& grid, std::array<std::array<std::string, 7>, N>& texts) {
    for (int row = 0; row < static_cast<int>(N); ++row) {
        for (int col = 0; col < 7; ++col) {
            if (row >= grid.Rows() || col >= grid.Cols()) continue;
            texts[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] =
                grid.TextMatrix(row, col);
        }
    }
    // Reading leaves the last cell read current, as the operator then sees it.
    if (grid.Rows() >= static_cast<int>(N) && grid.Cols() >= 7) {
        grid.set_Row(static_cast<int>(N) - 1);
        grid.set_Col(6);
    }
}

template <class Source>
std::vector<float> floats(const Source& source) {
    std::vector<float> out;
    out.reserve(source.size());
    for (const auto value : source) out.push_back(static_cast<float>(value));
    return out;
}

template <std::size_t N, class Source>
std::array<float, N> first_floats(const Source& source) {
    std::array<float, N> out{};
    std::transform(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(N), out.begin(),
                   [](auto value) { return static_cast<float>(value); });
    return out;
}

void read_curve(const eval::ErrorCurve& kept, int& last, std::vector<float>& m,
                std::vector<float>& zl) {
    last = kept.empty() ? -1 : kept.last;
    m.clear();
    zl.clear();
    for (const eval::ErrorCurvePoint& point : kept.entries) {
        m.push_back(static_cast<float>(point.m));
        zl.push_back(static_cast<float>(point.zl));
    }
}

}  // namespace

reports::CtDataSheetValues Form1::ct_data_sheet_values() {
    reports::CtDataSheetValues v;
    v.report_name = Text10.Text();
    v.test_date = Text11.Text();
    v.test_time = Text29.Text();
    v.serial = Text13.Text();
    v.model = Text12.Text();

    v.ct_class = Combo10.Text();
    v.frequency = Combo8.Text();
    v.primary_current = Combo6.Text();
    v.secondary_current = Combo7.Text();
    v.rated_burden = Combo1.Text();
    v.power_factor = Combo4.Text();
    v.accuracy = Combo3.Text();
    v.alf_or_fs = Combo5.Text();
    v.extended_or_ktd_method = Combo2.Text();
    v.ktd_setting = Text68.Text();
    v.tp = Combo11.Text();
    v.rated_ts = Text69.Text();
    v.kssc_setting = Combo12.Text();
    v.duty_cycle = Combo15.Text();
    v.t_al = Text19.Text();
    v.t1 = Text58.Text();
    v.t2 = Text59.Text();
    v.t2_al = Text60.Text();
    v.tfr = Text61.Text();
    v.temperature = Text30.Text();
    v.terminal_marks = {Combo20[0].Text(), Combo20[1].Text(), Combo20[2].Text()};
    v.standard_box = Combo9.Text();
    v.standard = ct_params[ct::standard];

    v.knee_voltage = Text1.Text();
    v.knee_current = Text2.Text();
    v.polarity = Text27.Text();
    v.rct_75 = Text16.Text();
    v.rct_measured = Text24.Text();
    v.rct_ref_temperature = Combo13.Text();
    v.rct_ref = Text70.Text();
    v.burden_impedance = Text40.Text();
    v.limiting_emf = Text65.Text();
    v.burden_va = Text41.Text();
    v.alf = Text67.Text();
    v.composite_error = Text3.Text();
    v.fs = Text15.Text();
    v.kssc = Text56.Text();
    v.ts = Text18.Text();
    v.lu = Text6.Text();
    v.ktd = Text7.Text();
    v.peak_error = Text22.Text();
    v.ls = Text5.Text();
    v.kr = Text4.Text();
    v.ratio = Text32.Text();
    v.ratio_error = Text33.Text();
    v.phase = Text34.Text();
    v.turns_ratio = Text23.Text();
    v.turns_error = Text35.Text();
    v.estimated_ratio = Text66.Text();
    v.coarse_ratio = Text71.Text();

    // The burden test's raw values; the ratio and winding-resistance stages keep none yet, so
    // their cells hold 0.
    v.fzzkdy = link_state.fzzkdy;
    v.fzzkdl = link_state.fzzkdl;

    read_grid(MSFlexGrid2, v.ratio_grid);
    read_grid(MSFlexGrid1, v.phase_grid);

    v.uin = uin;
    v.exc_urms = floats(exc_urms);
    v.exc_irms = floats(exc_irms);
    v.exc_ipeak = floats(exc_ipeak);
    v.exc_remanence = floats(exc_remanence);
    v.exc_inductance = floats(ct_results.exc_inductance);
    v.user_amps = first_floats<10>(curve_view.user_amps);
    v.user_volts = first_floats<10>(curve_view.user_volts);
    read_curve(ct_results.curve10, v.ww2, v.curve10_m, v.curve10_zl);
    read_curve(ct_results.curve5, v.ww5, v.curve5_m, v.curve5_zl);
    v.user10_m = first_floats<8>(curve_view.user10_m);
    v.user10_zl = first_floats<8>(curve_view.user10_zl);
    v.user5_m = first_floats<8>(curve_view.user5_m);
    v.user5_zl = first_floats<8>(curve_view.user5_zl);
    return v;
}

reports::CtWorkbookValues Form1::ct_workbook_values() {
    reports::CtWorkbookValues v;
    v.ct_class = ct_params[ct::ct_class];
    v.duty_cycle = ct_params[ct::duty_cycle];
    v.standard = ct_params[ct::standard];
    v.class_box = Combo10.Text();
    v.accuracy_box = Combo3.Text();
    v.yjbm = yjbm;
    v.uin = uin;
    v.knee_voltage = Text1.Text();
    v.knee_current = Text2.Text();
    v.excitation = Check6.Value() == 1;
    v.ratio = Check7.Value() == 1;
    v.winding_resistance = Check8.Value() == 1;
    v.burden = Check10.Value() == 1;
    v.polarity = Check12.Value() == 1;
    v.fast_ratio = Check14.Value() == 1;
    v.assessment = Check17.Value() == 1;
    v.assess_text = report_state.assess_text;
    v.verdict = TextBox73[11].Text();
    return v;
}

void Form1::report_excel(const std::string& day) {
    const auto& program_folder = platform::drive_map().program_folder();
    reports::CtWorkbookJob job;
    const std::string version = reports::read_version_line(program_folder);
    set_app_path();
    const std::string device = reports::read_device_value(settings_file().path(), "device");
    const std::string device_sn = reports::read_device_value(settings_file().path(), "sn");
    job.data = ct_data_sheet_values();
    job.data.version_line = version;
    if (!device.empty()) job.data.device = device;
    job.data.device_sn = device_sn;
    job.pages = ct_workbook_values();

    const std::string workbook =
        reports::day_folder(reports::kCtRoot, reports::kWorkbookFiles, day) + "\\" +
        reports::ct_workbook_file_name(Text55.Text(), report_state.ct_count);
    job.template_path = (program_folder / kTemplateName).string();
    job.file_path = platform::host_path(workbook).string();

    reports::Form2Progress progress;
    try {
        reports::build_ct_workbook(job, progress);
    } catch (const std::exception& error) {
        progress.close();
        const auto* failure = dynamic_cast<const reports::CtWorkbookError*>(&error);
        warn(reports::ct_workbook_failure_message(
            failure != nullptr
                ? *failure
                : reports::CtWorkbookError(reports::CtWorkbookStage::Build, 0, error.what()),
            kTemplateName, workbook));
        return;
    }
    platform::runtime().open_document(workbook);
}

}  // namespace app
