#pragma once
// What the report sheet's, the summary sheet's and the PT report's charts share: placement at a
// cell with sizes in multiples of a cell, series that refer to data-sheet ranges, the knee test,
// and the three looks (error chart, excitation chart, error-curve chart).

#include <string>
#include <string_view>

#include "sheets/chart.h"

namespace sheets {
class Worksheet;
}

namespace reports {

// A chart at the cell (row, col): Left and Top of that cell, Width and Height the given
// multiples of the width and height of the cell (row, size_col).
sheets::Chart& add_chart_at(sheets::Worksheet& sheet, int row, int col, double width_factor,
                            double height_factor, int size_col);

// A series source: cells of the data sheet ("c69:c72", "D37").
sheets::SeriesData data_range(const sheets::Worksheet& data, std::string_view range);
// A series source of numbers of its own.
sheets::SeriesData numbers(double value);

// A text written into a cell as text, never as a number ("+1" stays "+1"): the way series-name
// cells are written, so that the legend shows the text.
void write_text(sheets::Worksheet& sheet, std::string_view cell, const std::string& text);

// A knee point can be drawn only where both its voltage (D36) and its current (D37) are numbers.
bool knee_point_present(const sheets::Worksheet& data);
// "拐点:" voltage "V,  " current "A".
std::string knee_label(const std::string& volts, const std::string& amps);

// The excitation curve of the CT report's data sheet (rows 69 to 69 + uin, named from C67)
// and, when there is one, its knee point (D37, D36, named from D67 with the knee label).
void add_excitation_series(sheets::Chart& chart, sheets::Worksheet& data, int uin,
                           const std::string& knee_volts, const std::string& knee_amps);

// The looks.
struct ErrorChartTitles {
    const char* title;
    const char* category;
    const char* value;
};
// Type 74, dash-dot hairline major gridlines, white plot area, bold 10-point font, the titles.
void error_chart_look(sheets::Chart& chart, const ErrorChartTitles& titles);
// A limit series: diamond markers of size 8 and a thick red line.
void limit_series_look(sheets::Series& series);
// A measured series: a medium line of the colour index.
void measured_series_look(sheets::Series& series, int color_index);
// Type 72, log-log axes with grey gridlines, legend at the bottom, Arial bold 10.
void excitation_chart_look(sheets::Chart& chart, bool peak_current);
// Type 73, linear axes, title, legend at the bottom, grey plot border, grey minor gridlines.
void error_curve_chart_look(sheets::Chart& chart, const char* title);

// The current axis's title: peak current (standard "60044-6") or r.m.s. current.
const char* current_axis_title(bool peak_current);

inline constexpr const char* kExcitationSeriesName = "励磁曲线";
inline constexpr const char* kErrorCurveSeriesName = "=\"曲线\"";

}  // namespace reports
