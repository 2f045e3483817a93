#pragma once
// An embedded chart as the builders shape it: XY scatter types, series that refer to ranges of
// a sheet (or hold numbers of their own), titles, axes with their scales and gridlines, the
// legend, fonts and the lines and fills of the chart's parts. The numeric settings carry the
// spreadsheet's own values (chart type 72, weight -4138, line style -4118 ...).

#include <optional>
#include <string>
#include <vector>

#include "sheets/address.h"
#include "sheets/cell_format.h"
#include "sheets/geometry.h"

namespace sheets {

enum class ChartType : int {
    XYScatter = -4169,              // markers only
    XYScatterSmooth = 72,           // smoothed lines with markers
    XYScatterSmoothNoMarkers = 73,  // smoothed lines without markers
    XYScatterLines = 74,            // straight lines with markers
    XYScatterLinesNoMarkers = 75,   // straight lines without markers
};

enum class LineWeight : int { Hairline = 1, Thin = 2, Medium = -4138, Thick = 4 };
enum class LineStyle : int {
    Continuous = 1,
    Dash = -4115,
    DashDot = 4,
    Dot = -4118,
    Automatic = -4105
};
enum class LegendPosition : int {
    Bottom = -4107,
    Corner = 2,
    Top = -4160,
    Right = -4152,
    Left = -4131
};
enum class ScaleType : int { Linear = -4132, Logarithmic = -4133 };
enum class MarkerStyle : int {
    Automatic = -4105,
    None = -4142,
    Square = 1,
    Diamond = 2,
    Triangle = 3,
    X = -4168,
    Star = 5,
    Circle = 8,
    Plus = 9,
};

// Pass a number the builders hold; a sheets::Error when the spreadsheet knows no such value.
ChartType chart_type_from(int value);
LineWeight line_weight_from(int value);
LineStyle line_style_from(int value);
MarkerStyle marker_style_from(int value);

// The lines of a series, a gridline set or the plot area's border; unset parts stay automatic.
struct LineFormat {
    std::optional<Rgb> color;
    std::optional<LineWeight> weight;
    LineStyle style = LineStyle::Automatic;
    bool operator==(const LineFormat&) const = default;
};

// A range of one sheet, by the sheet's id so that renaming the sheet keeps the reference.
struct SheetRange {
    int sheet_id = 0;
    RangeAddress range;
    bool operator==(const SheetRange&) const = default;
};

// Series data: a reference to cells, or numbers of its own (a value read at build time).
struct SeriesData {
    std::optional<SheetRange> ref;
    std::vector<double> numbers;
    bool empty() const { return !ref && numbers.empty(); }
    bool operator==(const SeriesData&) const = default;
};

struct Series {
    std::string name;
    SeriesData x_values;
    SeriesData values;
    std::optional<int> marker_size;
    MarkerStyle marker_style = MarkerStyle::Automatic;
    LineFormat line;
    bool operator==(const Series&) const = default;
};

struct Axis {
    bool has_title = false;
    std::string title;
    bool major_gridlines = false;
    bool minor_gridlines = false;
    LineFormat major_gridline_format;
    LineFormat minor_gridline_format;
    ScaleType scale = ScaleType::Linear;
    bool reverse = false;
    // Tick labels at the low end of the other axis (below a plot that reaches below 0), not
    // beside the line where the axes cross.
    bool labels_low = false;
    bool operator==(const Axis&) const = default;
};

struct ChartFont {
    std::string name = "Calibri";
    double size = 10;
    bool bold = false;
    bool auto_scale = false;
    bool operator==(const ChartFont&) const = default;
};

struct Chart {
    ChartType type = ChartType::XYScatter;
    std::vector<Series> series;
    bool has_title = false;
    std::string title;
    bool has_legend = true;
    LegendPosition legend_position = LegendPosition::Right;
    ChartFont font;
    Axis category_axis;  // X
    Axis value_axis;     // Y; shows major gridlines from the start, as a new chart does
    std::optional<Rgb> plot_area_fill;
    LineFormat plot_area_border;
    Anchor anchor;

    Chart() { value_axis.major_gridlines = true; }

    // A new empty series at the end; series are numbered 1, 2, ... in creation order.
    Series& new_series();
    // Series n (from 1); a sheets::Error when there is none.
    Series& series_at(int n);
    const Series& series_at(int n) const;

    bool operator==(const Chart&) const = default;
};

// The part of a series name written as a formula of one text ("=\"曲线\""): the text itself;
// any other name unchanged.
std::string series_name_text(std::string_view name);

}  // namespace sheets
