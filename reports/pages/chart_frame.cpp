/*
 * Supplies the building blocks from which the page code assembles its charts. A caller first
 * places a chart, then adds series whose data are references to data-sheet cells or fixed numbers,
 * and then applies one of the looks to the chart and its series. Names meant for the legend are
 * written into a data-sheet cell as text and read back from there, so the sheet and the legend
 * show the same words. Nothing is kept here between calls; the chart and the sheet carry the
 * state.
 */
#include "reports/pages/chart_frame.h"

#include "sheets/address.h"
#include "sheets/palette.h"
#include "sheets/range.h"
#include "sheets/worksheet.h"

namespace reports {
namespace {

constexpr int kGridColor = 22;
constexpr int kWhite = 2;
constexpr int kLimitColor = 3;

sheets::LineFormat line(int color_index, sheets::LineWeight weight, sheets::LineStyle style) {
    return {sheets::color_index_rgb(color_index), weight, style};
}

// Without arial the font name stays as the chart has it; weight, size and scaling are set either
// way.
void bold_font(sheets::Chart& chart, bool arial) {
    chart.font.auto_scale = true;
    if (arial) chart.font.name = "Arial";
    chart.font.bold = true;
    chart.font.size = 10;
}

// Only a cell holding a double passes; a text such as "12" does not count as a number.
bool is_number(const sheets::CellValue& v) {
    return std::holds_alternative<double>(v);
}

}  // namespace

// The position comes from column col but the unit of size from size_col in the same row, so a
// chart can start in one column and be measured by another. A factor of 22 on a cell 30 wide gives
// a width of 660.
sheets::Chart& add_chart_at(sheets::Worksheet& sheet, int row, int col, double width_factor,
                            double height_factor, int size_col) {
    sheets::Range anchor = sheet.cells(row, col);
    sheets::Range size = sheet.cells(row, size_col);
    return sheet.add_chart(anchor.left(), anchor.top(), size.width() * width_factor,
                           size.height() * height_factor);
}

// The series keeps the sheet's id and the parsed address, not the cell values, so it refers to the
// cells themselves. A fixed value goes through numbers() instead.
sheets::SeriesData data_range(const sheets::Worksheet& data, std::string_view range) {
    sheets::SeriesData d;
    d.ref = sheets::SheetRange{data.id(), sheets::range_or_fail(range)};
    return d;
}

sheets::SeriesData numbers(double value) {
    sheets::SeriesData d;
    d.numbers = {value};
    return d;
}

void write_text(sheets::Worksheet& sheet, std::string_view cell, const std::string& text) {
    sheet.range(cell).set_text(text);
}

// The positions are row, then column: {36, 4} is D36 and {37, 4} is D37. A cell that was never
// filled comes back null and counts as no knee.
bool knee_point_present(const sheets::Worksheet& data) {
    const sheets::Cell* volts = data.find({36, 4});
    const sheets::Cell* amps = data.find({37, 4});
    return volts && amps && is_number(volts->value) && is_number(amps->value);
}

std::string knee_label(const std::string& volts, const std::string& amps) {
    return "拐点:" + volts + "V,  " + amps + "A";
}

void add_excitation_series(sheets::Chart& chart, sheets::Worksheet& data, int uin,
                           const std::string& knee_volts, const std::string& knee_amps) {
    // uin is the index of the last point, counted from 0: uin = 10 gives b69:b79, which is eleven
    // points.
    const std::string last = std::to_string(69 + uin);
    sheets::Series& curve = chart.new_series();
    curve.x_values = data_range(data, "b69:b" + last);
    curve.values = data_range(data, "c69:c" + last);
    // The cell must be written before it is read back, or the series would take whatever C67 held.
    write_text(data, "C67", kExcitationSeriesName);
    curve.name = data.range("c67").text();
    // Without a knee the chart holds the curve alone, and D67 is not touched.
    if (!knee_point_present(data)) return;
    sheets::Series& knee = chart.new_series();
    // Current is the X value and voltage the Y value, as on the curve's axes, so D37 comes before
    // D36.
    knee.x_values = data_range(data, "D37");
    knee.values = data_range(data, "D36");
    write_text(data, "D67", knee_label(knee_volts, knee_amps));
    knee.name = data.range("d67").text();
}

const char* current_axis_title(bool peak_current) {
    return peak_current ? "电流峰值(A)" : "电流有效值(A)";
}

// Sets chart-wide properties only. Lines and markers of single series are set afterwards by
// limit_series_look and measured_series_look.
void error_chart_look(sheets::Chart& chart, const ErrorChartTitles& titles) {
    chart.type = sheets::ChartType::XYScatterLines;
    chart.value_axis.major_gridline_format.weight = sheets::LineWeight::Hairline;
    chart.value_axis.major_gridline_format.style = sheets::LineStyle::DashDot;
    chart.plot_area_fill = sheets::color_index_rgb(kWhite);
    bold_font(chart, false);
    chart.has_title = true;
    chart.title = titles.title;
    chart.category_axis.has_title = true;
    chart.category_axis.title = titles.category;
    // The errors go below 0: the percentages stay under the plot, clear of the error labels.
    chart.category_axis.labels_low = true;
    chart.value_axis.has_title = true;
    chart.value_axis.title = titles.value;
}

void limit_series_look(sheets::Series& series) {
    series.marker_size = 8;
    series.marker_style = sheets::MarkerStyle::Diamond;
    series.line = line(kLimitColor, sheets::LineWeight::Thick, sheets::LineStyle::Continuous);
}

// Changes only the line; the series keeps its own markers, so it stays distinct from the diamonds
// of a limit.
void measured_series_look(sheets::Series& series, int color_index) {
    series.line = line(color_index, sheets::LineWeight::Medium, sheets::LineStyle::Continuous);
}

void excitation_chart_look(sheets::Chart& chart, bool peak_current) {
    chart.type = sheets::ChartType::XYScatterSmooth;
    bold_font(chart, true);
    chart.category_axis.has_title = true;
    chart.category_axis.title = current_axis_title(peak_current);
    chart.value_axis.has_title = true;
    chart.value_axis.title = "电压有效值(V)";
    // Both axes get the same treatment. On a logarithmic scale each decade takes the same length,
    // so 0.01 to 0.1 A is as wide as 1 to 10 A and the low end of the curve stays readable.
    for (sheets::Axis* axis : {&chart.category_axis, &chart.value_axis}) {
        axis->major_gridlines = true;
        axis->minor_gridlines = true;
        axis->reverse = false;
        axis->scale = sheets::ScaleType::Logarithmic;
        axis->minor_gridline_format =
            line(kGridColor, sheets::LineWeight::Hairline, sheets::LineStyle::Continuous);
    }
    chart.legend_position = sheets::LegendPosition::Bottom;
    // Dotted first, then automatic: the gridlines end grey, hairline, in the automatic style.
    chart.value_axis.major_gridline_format =
        line(kGridColor, sheets::LineWeight::Hairline, sheets::LineStyle::Automatic);
    chart.plot_area_fill = sheets::color_index_rgb(kWhite);
}

void error_curve_chart_look(sheets::Chart& chart, const char* title) {
    chart.type = sheets::ChartType::XYScatterSmoothNoMarkers;
    bold_font(chart, true);
    chart.has_title = true;
    chart.title = title;
    chart.category_axis.has_title = true;
    chart.category_axis.title = "ZL(Ω)";
    chart.value_axis.has_title = true;
    chart.value_axis.title = "M";
    // Unlike the excitation look, this loop leaves scale and direction alone, so the axes keep the
    // ones the chart already has.
    for (sheets::Axis* axis : {&chart.category_axis, &chart.value_axis}) {
        axis->major_gridlines = true;
        axis->minor_gridlines = true;
        axis->minor_gridline_format =
            line(kGridColor, sheets::LineWeight::Hairline, sheets::LineStyle::Continuous);
    }
    chart.has_legend = true;
    chart.legend_position = sheets::LegendPosition::Bottom;
    chart.plot_area_border =
        line(kGridColor, sheets::LineWeight::Thin, sheets::LineStyle::Continuous);
    chart.plot_area_fill = sheets::color_index_rgb(kWhite);
}

}  // namespace reports
