#include "bench/ct_workbook_sample.h"

#include <cmath>

#include "reports/ct_data_sheet.h"
#include "sheets/palette.h"
#include "sheets/range.h"
#include "sheets/xlsx_reader.h"

namespace bench {
namespace {

using namespace sheets;

reports::CtReportValues test_values() {
    reports::CtReportValues v;
    v.info.report_name = "CT-2024-001";
    v.info.test_date = "2024-05-01";
    v.info.test_time = "10:20:30";
    v.info.ct_serial = "A123456";
    v.info.ct_model = "LZZBJ9-10";
    v.info.version = "V2.3.1";
    v.info.device = "ZT-3000";
    v.info.device_sn = "SN0001";
    v.flags.ct_class = "P";
    v.settings.frequency = "50";
    v.settings.primary = "600";
    v.settings.secondary = "5";
    v.settings.burden_va = "15";
    v.settings.power_factor = "0.8";
    v.settings.accuracy = "5P";
    v.settings.alf_fs = "20";
    v.settings.temperature = "25";
    v.settings.winding = {"1", "1", "2"};
    v.settings.standard = "IEC 61869-2";
    v.results.knee_volts = "312.5";
    v.results.knee_amps = "0.0412";
    v.results.polarity = "减极性";
    v.results.rct75 = "0.2412";
    v.results.rct = "0.2105";
    v.results.burden = "0.6";
    v.results.eal = "412.2";
    v.results.burden_va = "15";
    v.results.alf = "24.3";
    v.results.composite = "2.1";
    v.results.ratio = "600/5";
    v.results.ratio_error = "0.05";
    v.results.phase = "3.2";
    v.results.turns_ratio = "120.02";
    v.results.turns_error = "0.02";
    v.ratio_grid[0] = {"VA", "COSΦ", "1%", "5%", "20%", "100%", "120%"};
    v.ratio_grid[1] = {"15", "0.8", "", "0.21", "0.12", "0.05", "0.04"};
    v.phase_grid[0] = v.ratio_grid[0];
    v.phase_grid[1] = {"15", "0.8", "", "12.1", "6.3", "3.2", "3.0"};
    v.excitation.uin = 34;
    for (int i = 0; i <= v.excitation.uin; ++i) {
        const double u = 600.0 * std::pow(5.0 / 600.0, i / 34.0);
        const double irms = 1e-4 * u + 0.01 * std::pow(u / 300.0, 12);
        v.excitation.urms.push_back(static_cast<float>(u));
        v.excitation.irms.push_back(static_cast<float>(irms));
        v.excitation.ipeak.push_back(static_cast<float>(irms * 1.9));
        v.exc_remanence.push_back(0.1f);
        v.exc_inductance.push_back(static_cast<float>(u / (irms * 314.159)));
    }
    v.curves.last10 = v.curves.last5 = 105;
    for (int i = 0; i <= 105; ++i) {
        v.curves.m10.push_back(static_cast<float>(40 - i * 0.35));
        v.curves.zl10.push_back(static_cast<float>(0.1 + i * 0.05));
        v.curves.m5.push_back(static_cast<float>(30 - i * 0.27));
        v.curves.zl5.push_back(static_cast<float>(0.1 + i * 0.04));
    }
    return v;
}

void copy_block(Workbook& book, const char* block, const std::string& destination) {
    book.sheet("Sheet2").range(block).copy_to(book.sheet("Sheet3").range(destination));
}

SeriesData data_range(const Workbook& book, const char* range) {
    return {SheetRange{book.sheet("Sheet1").id(), range_or_fail(range)}, {}};
}

Chart& chart_at(Worksheet& sheet, int row, int col, double width_cells, double height_cells) {
    Range cell = sheet.cells(row, col);
    return sheet.add_chart(cell.left(), cell.top(), cell.width() * width_cells,
                           cell.height() * height_cells);
}

void error_chart(Workbook& book, int row, const char* limit, double lower, const char* measured,
                 const char* title, const char* y_title) {
    Worksheet& report = book.sheet("Sheet3");
    Chart& chart = chart_at(report, row, 2, 22, 14);
    Series& upper = chart.new_series();
    upper.x_values = data_range(book, "f405");
    upper.values = data_range(book, limit);
    upper.name = "+5P";
    Series& low = chart.new_series();
    low.x_values = data_range(book, "f405");
    low.values.numbers = {lower};
    low.name = "-5P";
    Series& point = chart.new_series();
    point.x_values = data_range(book, "f405");
    point.values = data_range(book, measured);
    point.name = book.sheet("Sheet1").range("b57").text() + "VA";
    point.marker_size = 8;
    chart.type = chart_type_from(74);
    chart.value_axis.major_gridline_format = {std::nullopt, LineWeight::Hairline,
                                              LineStyle::DashDot};
    chart.plot_area_fill = color_index_rgb(2);
    chart.font = {"Arial", 10, true, true};
    chart.has_title = true;
    chart.title = title;
    chart.category_axis.has_title = true;
    chart.category_axis.title = "额定电流%";
    chart.value_axis.has_title = true;
    chart.value_axis.title = y_title;
}

void log_axis(Axis& axis, const char* title) {
    axis.has_title = true;
    axis.title = title;
    axis.major_gridlines = axis.minor_gridlines = true;
    axis.minor_gridline_format = {color_index_rgb(22), LineWeight::Hairline, LineStyle::Continuous};
    axis.scale = ScaleType::Logarithmic;
}

void curve_chart(Workbook& book, int row, const char* x, const char* y, const char* title) {
    Worksheet& report = book.sheet("Sheet3");
    Range anchor = report.cells(row, 2);
    Chart& chart = report.add_chart(report.cells(row, 1).left(), anchor.top(), anchor.width() * 24,
                                    anchor.height() * 19);
    Series& s = chart.new_series();
    s.x_values = data_range(book, x);
    s.values = data_range(book, y);
    s.name = "=\"曲线\"";
    chart.type = chart_type_from(73);
    chart.font = {"Arial", 10, true, true};
    chart.has_title = true;
    chart.title = title;
    chart.category_axis.has_title = chart.value_axis.has_title = true;
    chart.category_axis.title = "ZL(Ω)";
    chart.value_axis.title = "M";
    chart.category_axis.major_gridlines = chart.category_axis.minor_gridlines = true;
    chart.value_axis.minor_gridlines = true;
    chart.legend_position = LegendPosition::Bottom;
    chart.plot_area_border = {color_index_rgb(22), LineWeight::Thin, LineStyle::Continuous};
    chart.plot_area_fill = color_index_rgb(2);
}

}  // namespace

reports::CtWorkbookJob ct_workbook_job(const std::string& template_path,
                                       const std::string& file_path) {
    reports::CtWorkbookJob job;
    job.template_path = template_path;
    job.file_path = file_path;
    job.data = test_values();
    job.pages.ct_class = job.pages.class_box = "P";
    job.pages.accuracy_box = "5P";
    job.pages.duty_cycle = "C-O";
    job.pages.standard = "IEC 61869-2";
    job.pages.yjbm = 3;
    job.pages.uin = static_cast<std::int16_t>(job.data.excitation.uin);
    job.pages.knee_voltage = job.data.results.knee_volts;
    job.pages.knee_current = job.data.results.knee_amps;
    job.pages.excitation = job.pages.ratio = job.pages.winding_resistance = true;
    job.pages.burden = job.pages.polarity = job.pages.fast_ratio = true;
    job.pages.assessment = true;
    job.pages.assess_text = "合格: 所有项目在限值内";
    job.pages.verdict = "通过";
    return job;
}

std::unique_ptr<Workbook> build_ct_workbook(const std::string& template_path) {
    auto book = open_xlsx(template_path);
    Worksheet& data = book->sheet("Sheet1");
    data.activate();
    reports::fill_ct_data_sheet(test_values(), data);

    // Report page 1: class P with every content option.
    copy_block(*book, "A300:x306", "a1");
    copy_block(*book, "A304:X304", "a6");
    Worksheet& report = book->sheet("Sheet3");
    report.range("G6:X6").merge();
    report.range("A6").set_value("CT评估：");
    report.range("G6").set_value("合格: 所有项目在限值内");
    report.range("G6").set_interior_color_index(14);
    copy_block(*book, "A6:x11", "a8");
    int row = 14;
    auto at = [&](const char* block, int height) {
        copy_block(*book, block, "a" + std::to_string(row));
        row += height;
    };
    at("A52:x53", 2);
    at("A54:x60", 7);
    at("A79:x79", 1);
    at("A78:x78", 1);
    at("A76:x77", 2);
    at("A312:x312", 1);
    at("A72:x73", 2);
    at("A74:x75", 2);
    at("A310:x311", 2);
    at("A313:x314", 2);
    copy_block(*book, "A65:x71", "a" + std::to_string(row));
    copy_block(*book, "A81:x82", "a47");

    // Error page with its two single-point charts.
    copy_block(*book, "A83:x88", "a50");
    error_chart(*book, 56, "e408", -1, "g57", "比差图表", "电流偏差[%]");
    copy_block(*book, "A90:x95", "a73");
    error_chart(*book, 79, "f408", -60, "g63", "角差图表", "角度偏差 [分]");
    copy_block(*book, "A81:x82", "a97");

    // Excitation page and the two error-curve pages.
    copy_block(*book, "A81:x82", "a148");
    copy_block(*book, "b97:x113", "b101");
    Chart& excitation = chart_at(report, 119, 2, 22, 27);
    Series& curve = excitation.new_series();
    curve.x_values = data_range(*book, "b69:b103");
    curve.values = data_range(*book, "c69:c103");
    data.range("C67").set_value("励磁曲线");
    curve.name = data.range("c67").text();
    Series& knee = excitation.new_series();
    knee.x_values = data_range(*book, "D37");
    knee.values = data_range(*book, "D36");
    data.range("D67").set_value("拐点:312.5V,  0.0412A");
    knee.name = data.range("d67").text();
    excitation.type = chart_type_from(72);
    excitation.font = {"Arial", 10, true, true};
    log_axis(excitation.category_axis, "电流有效值(A)");
    log_axis(excitation.value_axis, "电压有效值(V)");
    excitation.legend_position = LegendPosition::Bottom;
    excitation.plot_area_fill = color_index_rgb(2);

    copy_block(*book, "A81:x82", "a200");
    copy_block(*book, "A134:x163", "a151");
    curve_chart(*book, 181, "c125:c224", "b125:b224", "10%误差曲线");
    copy_block(*book, "A81:x82", "a251");
    copy_block(*book, "A186:x215", "a202");
    curve_chart(*book, 232, "g125:g224", "f125:f224", "5%误差曲线");

    // Finishing.
    report.range("a5").select();
    report.set_all_column_widths(3);
    book->sheet("Sheet4").set_all_column_widths(3);
    report.range("s5").set_number_format("yyyy-m-d h:mm");
    data.set_visible(false);
    book->sheet("Sheet2").set_visible(false);
    book->sheet("Sheet4").set_name("Report_simple");
    report.range("a14").select();
    report.set_name("Report");
    return book;
}

}  // namespace bench
