/*
 * Turns a workbook model into an .xlsx file in two passes through libxlsxwriter. The first pass
 * walks the sheets and flattens cells, merges, pictures and charts into plain Direct* structs,
 * converting units, evaluating formulas and gathering the cell formats that are in use. Literal
 * chart numbers are collected in one list shared by the whole plan, since the library's series
 * take references to cells; each list becomes a row of an extra hidden sheet. The second pass
 * replays the structs as library calls and reads the plan as const. The plan keeps pointers to the
 * picture bytes in the workbook, so the workbook must outlive it and its pictures must stay in
 * place until writing is done.
 */
#include "bench/direct_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>
#include <vector>

#include "sheets/formula.h"
#include "sheets/xlsx_writer.h"

namespace bench {

using namespace sheets;

namespace {

// Pairs the library's line with a flag, because a zeroed lxw_chart_line can't tell "leave the
// library's default" from a line that was asked for. The setters are called only when `set` is
// true.
struct Line {
    bool set = false;
    lxw_chart_line line{};
};

// One cell in the library's zero-based coordinates. `kind` decides which of the other fields
// count: `number` also carries a boolean as 0 or 1 and the numeric result of a formula, and `text`
// also carries a formula's text result.
struct DirectCell {
    lxw_row_t row = 0;
    lxw_col_t col = 0;
    // Index of the format in the workbook model; 0 means no format and is written as a null
    // pointer.
    int format = 0;
    enum class Kind { Number, Text, Boolean, Blank, FormulaNumber, FormulaText, Formula };
    Kind kind = Kind::Blank;
    double number = 0;
    std::string text;
    std::string formula;
};

struct DirectSeries {
    std::string x, y, name;
    bool marker = false;
    uint8_t marker_type = 0;
    // 0 means that no size was asked for, and write_chart then leaves the size to the library.
    uint8_t marker_size = 0;
    Line line;
};

struct DirectAxis {
    bool has_title = false;
    std::string title;
    bool major = false, minor = false, log = false, reverse = false;
    Line major_line, minor_line;
};

struct DirectChart {
    uint8_t type = 0;
    std::vector<DirectSeries> series;
    bool has_title = false;
    std::string title;
    std::string font_name;
    double font_size = 10;
    bool bold = false;
    DirectAxis x, y;
    uint8_t legend = LXW_CHART_LEGEND_NONE;
    bool fill = false;
    lxw_color_t fill_color = 0;
    Line border;
    lxw_row_t row = 0;
    lxw_col_t col = 0;
    int32_t x_offset = 0, y_offset = 0;
    // Factors on the library's default chart size, not sizes in pixels.
    double x_scale = 1, y_scale = 1;
};

struct DirectPicture {
    lxw_row_t row;
    lxw_col_t col;
    int32_t x_offset, y_offset;
    double x_scale, y_scale;
    std::string description;
    // Borrowed from the Picture in the workbook model, not owned, which spares a copy of the image
    // bytes.
    const std::vector<unsigned char>* data;
};

struct DirectSheet {
    std::string name;
    bool hidden = false, active = false, first_visible = false;
    double default_row = kDefaultRowHeight;
    // First column, last column and width, with both columns zero-based and inclusive.
    std::vector<std::tuple<lxw_col_t, lxw_col_t, double>> columns;
    std::vector<std::pair<lxw_row_t, double>> rows;
    // The ranges keep the model's one-based rows and columns and are shifted only when written;
    // the int is the format index of the top left cell.
    std::vector<std::pair<RangeAddress, int>> merges;
    std::vector<DirectCell> cells;
    std::vector<DirectPicture> pictures;
    std::vector<DirectChart> charts;
    RangeAddress selection;
    uint8_t paper = 0;
    bool fit_to_width = false;
    uint16_t fit_to_height = 0;
    double margin = 0.75;
    std::vector<lxw_row_t> breaks;  // closed by 0
};

// The library reads color 0 as "not set", so real black has to go in as its own constant. Other
// colors pass through unchanged.
lxw_color_t rgb(Rgb c) {
    return c == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : c;
}

// A line equal to the default LineFormat comes back with `set` false, so the library's own line
// stays. Otherwise a missing weight counts as 0.75 points and a missing color stays 0, which is
// "not set". The lookups use at(), so a weight or style without an entry in the tables throws
// std::out_of_range.
Line line_of(const LineFormat& f) {
    Line l;
    if (f == LineFormat{}) return l;
    static const std::map<LineWeight, float> widths = {{LineWeight::Hairline, 0.25f},
                                                       {LineWeight::Thin, 0.75f},
                                                       {LineWeight::Medium, 1.5f},
                                                       {LineWeight::Thick, 2.25f}};
    static const std::map<LineStyle, uint8_t> dashes = {
        {LineStyle::Continuous, LXW_CHART_LINE_DASH_SOLID},
        {LineStyle::Automatic, LXW_CHART_LINE_DASH_SOLID},
        {LineStyle::Dash, LXW_CHART_LINE_DASH_DASH},
        {LineStyle::DashDot, LXW_CHART_LINE_DASH_DASH_DOT},
        {LineStyle::Dot, LXW_CHART_LINE_DASH_ROUND_DOT}};
    l.set = true;
    if (f.color) l.line.color = rgb(*f.color);
    l.line.width = f.weight ? widths.at(*f.weight) : 0.75f;
    l.line.dash_type = dashes.at(f.style);
    return l;
}

}  // namespace

struct DirectPlan {
    // Keyed by the model's format index. Each nonzero index used by a cell or a merge must be in
    // here, because write_direct looks them up with at().
    std::map<int, CellFormat> formats;
    std::vector<DirectSheet> sheets;
    // One entry for each literal number list of a chart series, in the order met across all
    // sheets. The position is fixed once handed out: entry i is row i + 1 of the hidden sheet, and
    // series formulas already point there.
    std::vector<std::vector<double>> chart_values;
};

// Defined here because DirectPlan is an incomplete type in the header, where a plain unique_ptr
// could not delete it.
void DirectPlanDeleter::operator()(DirectPlan* plan) const {
    delete plan;
}

namespace {

// Gives the formula text for a series' data. Data with a reference points at its own sheet;
// literal numbers are appended to plan.chart_values and the formula points at the row they will
// get. Each call with literal numbers therefore adds a row, even when the same numbers came
// before.
std::string reference(const Workbook& book, DirectPlan& plan, const SeriesData& d) {
    if (d.ref) {
        const Worksheet* target = book.sheet_by_id(d.ref->sheet_id);
        return "='" + (target ? target->name() : std::string("Sheet1")) + "'!" +
               to_a1(d.ref->range, true);
    }
    // The row is taken before the push, so it is the one-based number of the entry about to be
    // added. With two lists already stored, a list of five numbers gets row 3, columns 1 to 5.
    const int row = static_cast<int>(plan.chart_values.size()) + 1;
    plan.chart_values.push_back(d.numbers);
    // An empty list still needs a valid range, so it refers to one cell, which stays unwritten.
    const int last_col = std::max<int>(1, static_cast<int>(d.numbers.size()));
    return "=" + std::string(kChartValuesSheet) + "!" +
           to_a1(RangeAddress{row, 1, row, last_col}, true);
}

DirectAxis axis_of(const Axis& a) {
    return {a.has_title,
            a.title,
            a.major_gridlines,
            a.minor_gridlines,
            a.scale == ScaleType::Logarithmic,
            a.reverse,
            line_of(a.major_gridline_format),
            line_of(a.minor_gridline_format)};
}

// Converts an anchor between two cell corners into the library's terms: a zero-based start cell,
// an offset inside it in whole pixels, and a size in pixels. The size is the distance between the
// two corners on the sheet, so it depends on the sheet's column widths and row heights.
void place(const Worksheet& sheet, const Anchor& a, lxw_row_t& row, lxw_col_t& col,
           int32_t& x_offset, int32_t& y_offset, double& width_px, double& height_px) {
    row = static_cast<lxw_row_t>(a.from.row - 1);
    col = static_cast<lxw_col_t>(a.from.col - 1);
    x_offset = static_cast<int32_t>(std::lround(a.from.dx / kPointsPerPixel));
    y_offset = static_cast<int32_t>(std::lround(a.from.dy / kPointsPerPixel));
    // At least one pixel each way, so that the scales worked out from the size stay above zero
    // even if the corners coincide or are swapped.
    width_px = std::max(1.0, (sheet.left_of(a.to) - sheet.left_of(a.from)) / kPointsPerPixel);
    height_px = std::max(1.0, (sheet.top_of(a.to) - sheet.top_of(a.from)) / kPointsPerPixel);
}

DirectChart chart_of(const Workbook& book, const Worksheet& sheet, DirectPlan& plan,
                     const Chart& chart) {
    static const std::map<ChartType, uint8_t> types = {
        {ChartType::XYScatter, LXW_CHART_SCATTER},
        {ChartType::XYScatterSmooth, LXW_CHART_SCATTER_SMOOTH_WITH_MARKERS},
        {ChartType::XYScatterSmoothNoMarkers, LXW_CHART_SCATTER_SMOOTH},
        {ChartType::XYScatterLines, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS},
        {ChartType::XYScatterLinesNoMarkers, LXW_CHART_SCATTER_STRAIGHT}};
    static const std::map<MarkerStyle, uint8_t> markers = {
        {MarkerStyle::Automatic, LXW_CHART_MARKER_TRIANGLE},
        {MarkerStyle::None, LXW_CHART_MARKER_NONE},
        {MarkerStyle::Square, LXW_CHART_MARKER_SQUARE},
        {MarkerStyle::Diamond, LXW_CHART_MARKER_DIAMOND},
        {MarkerStyle::Triangle, LXW_CHART_MARKER_TRIANGLE},
        {MarkerStyle::X, LXW_CHART_MARKER_X},
        {MarkerStyle::Star, LXW_CHART_MARKER_STAR},
        {MarkerStyle::Circle, LXW_CHART_MARKER_CIRCLE},
        {MarkerStyle::Plus, LXW_CHART_MARKER_PLUS}};
    static const std::map<LegendPosition, uint8_t> legends = {
        {LegendPosition::Bottom, LXW_CHART_LEGEND_BOTTOM},
        {LegendPosition::Corner, LXW_CHART_LEGEND_TOP_RIGHT},
        {LegendPosition::Top, LXW_CHART_LEGEND_TOP},
        {LegendPosition::Right, LXW_CHART_LEGEND_RIGHT},
        {LegendPosition::Left, LXW_CHART_LEGEND_LEFT}};
    DirectChart c;
    c.type = types.at(chart.type);
    for (const Series& s : chart.series) {
        DirectSeries d;
        // x comes before y, so where both are literal lists the x values take the row directly
        // above the y values. Without x values the string stays empty, and write_chart passes a
        // null pointer for the categories.
        if (!s.x_values.empty()) d.x = reference(book, plan, s.x_values);
        d.y = reference(book, plan, s.values);
        d.name = series_name_text(s.name);
        d.marker = s.marker_style != MarkerStyle::Automatic || s.marker_size.has_value();
        d.marker_type = markers.at(s.marker_style);
        // Clamped to 0 to 72 before the cast to uint8_t, which would otherwise wrap: 300 would
        // turn into 44.
        d.marker_size = static_cast<uint8_t>(std::clamp(s.marker_size.value_or(0), 0, 72));
        d.line = line_of(s.line);
        c.series.push_back(std::move(d));
    }
    c.has_title = chart.has_title;
    c.title = chart.title;
    c.font_name = chart.font.name;
    c.font_size = chart.font.size;
    c.bold = chart.font.bold;
    c.x = axis_of(chart.category_axis);
    c.y = axis_of(chart.value_axis);
    c.legend = chart.has_legend ? legends.at(chart.legend_position)
                                : static_cast<uint8_t>(LXW_CHART_LEGEND_NONE);
    c.fill = chart.plot_area_fill.has_value();
    c.fill_color = chart.plot_area_fill ? rgb(*chart.plot_area_fill) : 0;
    c.border = line_of(chart.plot_area_border);
    double width = 0, height = 0;
    place(sheet, chart.anchor, c.row, c.col, c.x_offset, c.y_offset, width, height);
    // 480 by 288 pixels is the library's default chart size, and it takes only factors on that. A
    // chart 720 pixels wide gets 1.5.
    c.x_scale = width / 480;
    c.y_scale = height / 288;
    return c;
}

// Sorts a model cell into one of the kinds write_cell knows. A formula wins over a stored value,
// and it is evaluated here so that this work stays out of the timed part. A cell with neither a
// formula nor a number, text or boolean stays Blank.
DirectCell cell_of(const Workbook& book, const Worksheet& sheet, int row, int col,
                   const Cell& cell) {
    DirectCell d;
    d.row = static_cast<lxw_row_t>(row - 1);
    d.col = static_cast<lxw_col_t>(col - 1);
    d.format = cell.format;
    if (!cell.formula.empty()) {
        d.formula = cell.formula;
        const auto shown = evaluate_simple(book, sheet, cell.formula);
        if (shown && std::holds_alternative<double>(*shown)) {
            d.kind = DirectCell::Kind::FormulaNumber;
            d.number = std::get<double>(*shown);
        } else if (shown && std::holds_alternative<std::string>(*shown)) {
            d.kind = DirectCell::Kind::FormulaText;
            d.text = std::get<std::string>(*shown);
        } else {
            // No result, or one that is neither number nor text: the formula is written without a
            // value of ours, and the library stores its default result.
            d.kind = DirectCell::Kind::Formula;
        }
    } else if (const auto* n = std::get_if<double>(&cell.value)) {
        d.kind = DirectCell::Kind::Number;
        d.number = *n;
    } else if (const auto* t = std::get_if<std::string>(&cell.value)) {
        d.kind = DirectCell::Kind::Text;
        d.text = *t;
    } else if (const auto* b = std::get_if<bool>(&cell.value)) {
        d.kind = DirectCell::Kind::Boolean;
        d.number = *b ? 1 : 0;
    }
    return d;
}

// Flattens one sheet and, as it goes, adds the formats it uses and the literal numbers of its
// charts to the shared plan.
DirectSheet sheet_of(const Workbook& book, const Worksheet& sheet, DirectPlan& plan) {
    DirectSheet s;
    s.name = sheet.name();
    s.hidden = !sheet.visible();
    // Compared by address: the active sheet is this very object, not one that looks equal.
    s.active = &book.active_sheet() == &sheet;
    s.default_row = sheet.default_row_height();
    const double fallback = sheet.default_column_width();
    int next = 1;
    // Adds one span of equal width, given in one-based columns. An empty span, as between two
    // neighbouring columns with widths of their own, adds nothing.
    auto run = [&](int first, int last, double width) {
        if (first <= last)
            s.columns.emplace_back(static_cast<lxw_col_t>(first - 1),
                                   static_cast<lxw_col_t>(last - 1), width);
    };
    // Fills the gaps between columns with their own width when the sheet's default differs from
    // the usual one. With widths on columns 3 and 5, the spans are 1-2, 3, 4, 5 and 6 to
    // kMaxColumns. This relies on column_widths() going up by column, since `next` only remembers
    // the last one seen.
    for (auto [col, width] : sheet.column_widths()) {
        if (fallback != kDefaultColumnWidth) run(next, col - 1, fallback);
        run(col, col, width);
        next = col + 1;
    }
    if (fallback != kDefaultColumnWidth) run(next, kMaxColumns, fallback);
    for (auto [row, height] : sheet.row_heights())
        s.rows.emplace_back(static_cast<lxw_row_t>(row - 1), height);
    for (const RangeAddress& m : sheet.merges()) {
        const Cell* corner = sheet.find(m.top_left());
        s.merges.emplace_back(m, corner ? corner->format : 0);
    }
    for (const auto& [row, cells] : sheet.rows()) {
        for (const auto& [col, cell] : cells) {
            s.cells.push_back(cell_of(book, sheet, row, col, cell));
            // emplace leaves an index that is already there alone, so a format shared by many
            // cells becomes one library format.
            if (cell.format != 0) plan.formats.emplace(cell.format, book.format(cell.format));
        }
    }
    for (const auto& [m, format] : s.merges) {
        if (format != 0) plan.formats.emplace(format, book.format(format));
    }
    for (const Picture& p : sheet.pictures()) {
        DirectPicture d{};
        double width = 0, height = 0;
        place(sheet, p.anchor, d.row, d.col, d.x_offset, d.y_offset, width, height);
        const auto info = image_info(p.data);
        // The library scales from the picture's own size: a 400 pixel wide image in a 200 pixel
        // wide anchor gets 0.5. If the image can't be read for its size, it keeps its natural
        // size.
        d.x_scale = info ? width / info->width : 1;
        d.y_scale = info ? height / info->height : 1;
        d.description = p.name;
        d.data = &p.data;
        s.pictures.push_back(std::move(d));
    }
    for (const Chart& c : sheet.charts()) s.charts.push_back(chart_of(book, sheet, plan, c));
    s.selection = sheet.selection();
    // Clamped because the library takes a uint8_t; 0 means that no paper size is set.
    s.paper = static_cast<uint8_t>(std::clamp(sheet.page_setup().paper, 0, 255));
    s.fit_to_width = sheet.page_setup().fit_to_width;
    // A negative count becomes 0, which the library reads as "as many pages high as needed".
    s.fit_to_height = static_cast<uint16_t>(std::max(0, sheet.page_setup().fit_to_height));
    s.margin = sheet.page_setup().top_bottom_margin;
    for (int row : sheet.page_setup().breaks_after) s.breaks.push_back(static_cast<lxw_row_t>(row));
    // The library reads the breaks up to the first 0, so this has to stay the last entry. It also
    // means that a size of 1 stands for no breaks.
    s.breaks.push_back(0);
    return s;
}

// ---- the timed part: the writer library's calls only ----

lxw_format* format_of(lxw_workbook* wb, const CellFormat& f) {
    // Indexed by the numeric value of HAlign, so the entries must stay in the order of that enum;
    // a new alignment needs its entry at the same place.
    static constexpr uint8_t kAlign[] = {LXW_ALIGN_NONE,         LXW_ALIGN_LEFT, LXW_ALIGN_CENTER,
                                         LXW_ALIGN_RIGHT,        LXW_ALIGN_FILL, LXW_ALIGN_JUSTIFY,
                                         LXW_ALIGN_CENTER_ACROSS};
    lxw_format* x = workbook_add_format(wb);
    // "General" is what a new library format already has, so it needs no call.
    if (f.number_format != "General") format_set_num_format(x, f.number_format.c_str());
    format_set_font_name(x, f.font.name.c_str());
    format_set_font_size(x, f.font.size);
    if (f.font.bold) format_set_bold(x);
    if (f.font.italic) format_set_italic(x);
    if (f.font.underline) format_set_underline(x, LXW_UNDERLINE_SINGLE);
    if (f.font.color) format_set_font_color(x, rgb(*f.font.color));
    if (f.fill) {
        format_set_pattern(x, LXW_PATTERN_SOLID);
        format_set_bg_color(x, rgb(*f.fill));
    }
    // The model's border styles stand in the writer library's order.
    const struct {
        const Border* border;
        void (*style)(lxw_format*, uint8_t);
        void (*color)(lxw_format*, lxw_color_t);
    } sides[] = {{&f.left, format_set_left, format_set_left_color},
                 {&f.right, format_set_right, format_set_right_color},
                 {&f.top, format_set_top, format_set_top_color},
                 {&f.bottom, format_set_bottom, format_set_bottom_color}};
    for (const auto& side : sides) {
        if (side.border->style == BorderStyle::None) continue;
        side.style(x, static_cast<uint8_t>(side.border->style));
        if (side.border->color) side.color(x, rgb(*side.border->color));
    }
    if (f.horizontal != HAlign::General)
        format_set_align(x, kAlign[static_cast<size_t>(f.horizontal)]);
    // The same setter takes horizontal and vertical alignments and keeps them apart, so this does
    // not undo the call above. Other vertical values are left to the library's default, the
    // bottom.
    if (f.vertical == VAlign::Center) format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
    if (f.vertical == VAlign::Top) format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
    if (f.wrap) format_set_text_wrap(x);
    return x;
}

void write_axis(lxw_chart_axis* axis, const DirectAxis& a, lxw_chart_font* font) {
    if (a.has_title) {
        chart_axis_set_name(axis, a.title.c_str());
        chart_axis_set_name_font(axis, font);
    }
    chart_axis_set_num_font(axis, font);
    // Both visibilities are set even when false, because the library's defaults differ between
    // axes: the value axis starts with major gridlines on.
    chart_axis_major_gridlines_set_visible(axis, a.major);
    chart_axis_minor_gridlines_set_visible(axis, a.minor);
    // Copied because the library's setters take pointers to non-const lines and the plan is const.
    lxw_chart_line major = a.major_line.line, minor = a.minor_line.line;
    if (a.major_line.set) chart_axis_major_gridlines_set_line(axis, &major);
    if (a.minor_line.set) chart_axis_minor_gridlines_set_line(axis, &minor);
    if (a.log) chart_axis_set_log_base(axis, 10);
    if (a.reverse) chart_axis_set_reverse(axis);
}

void write_chart(lxw_workbook* wb, lxw_worksheet* ws, const DirectChart& c) {
    // The workbook owns the chart and frees it on closing, so nothing is released here.
    lxw_chart* chart = workbook_add_chart(wb, c.type);
    for (const DirectSeries& s : c.series) {
        lxw_chart_series* series =
            chart_add_series(chart, s.x.empty() ? nullptr : s.x.c_str(), s.y.c_str());
        if (!s.name.empty()) chart_series_set_name(series, s.name.c_str());
        if (s.marker) chart_series_set_marker_type(series, s.marker_type);
        if (s.marker_size) chart_series_set_marker_size(series, s.marker_size);
        lxw_chart_line line = s.line.line;
        if (s.line.set) chart_series_set_line(series, &line);
    }
    // lxw_chart_font holds a plain char*, so it needs a writable copy of the name that lives as
    // long as the calls using `font`.
    std::string font_name = c.font_name;
    lxw_chart_font font{};
    font.name = font_name.data();
    font.size = c.font_size;
    font.bold = c.bold;
    if (c.has_title) {
        chart_title_set_name(chart, c.title.c_str());
        lxw_chart_font title = font;
        // The title stands out from the other chart text: with a 10 point chart font it is 12
        // points, and it is bold whatever the chart's font says.
        title.size = c.font_size * 1.2;
        title.bold = LXW_TRUE;
        chart_title_set_name_font(chart, &title);
    } else {
        // Leaving the title unset isn't enough: Excel would show the name of a single series as
        // the title.
        chart_title_off(chart);
    }
    write_axis(chart->x_axis, c.x, &font);
    write_axis(chart->y_axis, c.y, &font);
    chart_legend_set_position(chart, c.legend);
    if (c.legend != LXW_CHART_LEGEND_NONE) chart_legend_set_font(chart, &font);
    if (c.fill) {
        lxw_chart_fill fill{};
        fill.color = c.fill_color;
        chart_plotarea_set_fill(chart, &fill);
    }
    lxw_chart_line border = c.border.line;
    if (c.border.set) chart_plotarea_set_line(chart, &border);
    lxw_chart_options options{};
    options.x_offset = c.x_offset;
    options.y_offset = c.y_offset;
    options.x_scale = c.x_scale;
    options.y_scale = c.y_scale;
    worksheet_insert_chart_opt(ws, c.row, c.col, chart, &options);
}

void write_cell(lxw_worksheet* ws, const DirectCell& d, lxw_format* f) {
    switch (d.kind) {
        case DirectCell::Kind::Number:
            worksheet_write_number(ws, d.row, d.col, d.number, f);
            break;
        case DirectCell::Kind::Text:
            worksheet_write_string(ws, d.row, d.col, d.text.c_str(), f);
            break;
        case DirectCell::Kind::Boolean:
            worksheet_write_boolean(ws, d.row, d.col, d.number != 0, f);
            break;
        case DirectCell::Kind::Blank:
            // A blank cell is worth writing only for its format; without one it would add nothing
            // to the file.
            if (f) worksheet_write_blank(ws, d.row, d.col, f);
            break;
        case DirectCell::Kind::FormulaNumber:
            // The result goes in beside the formula, so a reader that does not recalculate still
            // shows the right value.
            worksheet_write_formula_num(ws, d.row, d.col, d.formula.c_str(), f, d.number);
            break;
        case DirectCell::Kind::FormulaText:
            worksheet_write_formula_str(ws, d.row, d.col, d.formula.c_str(), f, d.text.c_str());
            break;
        case DirectCell::Kind::Formula:
            worksheet_write_formula(ws, d.row, d.col, d.formula.c_str(), f);
            break;
    }
}

}  // namespace

// Builds the plan sheet by sheet in workbook order. That order matters, as it settles both the
// sheet tabs and the rows that literal chart numbers get.
DirectPlanPtr plan_direct_writing(const Workbook& book) {
    DirectPlanPtr plan(new DirectPlan);
    for (size_t i = 0; i < book.sheet_count(); ++i)
        plan->sheets.push_back(sheet_of(book, book.sheet_at(i), *plan));
    for (DirectSheet& s : plan->sheets) {
        if (s.hidden) continue;
        // The library starts the tab bar at the first sheet, so the flag is needed only when that
        // one is hidden. If sheet 1 is hidden and sheet 2 is not, sheet 2 gets it; if all are
        // hidden, none does.
        s.first_visible = &s != &plan->sheets.front();
        break;
    }
    return plan;
}

bool write_direct(const DirectPlan& plan, const std::string& path) {
    lxw_workbook* wb = workbook_new(path.c_str());
    if (!wb) return false;
    std::map<int, lxw_format*> formats;
    // Formats belong to one library workbook, so they are made anew for each file, once per index,
    // before any cell needs them.
    for (const auto& [index, f] : plan.formats) formats.emplace(index, format_of(wb, f));
    auto format = [&](int index) { return index == 0 ? nullptr : formats.at(index); };
    std::vector<lxw_worksheet*> worksheets;
    // Filled in the order of plan.sheets, so that worksheets[i] belongs to plan.sheets[i] in the
    // loop below.
    for (const DirectSheet& s : plan.sheets)
        worksheets.push_back(workbook_add_worksheet(wb, s.name.c_str()));
    for (size_t i = 0; i < plan.sheets.size(); ++i) {
        const DirectSheet& s = plan.sheets[i];
        lxw_worksheet* ws = worksheets[i];
        if (s.default_row != kDefaultRowHeight) worksheet_set_default_row(ws, s.default_row, 0);
        for (const auto& [first, last, width] : s.columns)
            worksheet_set_column(ws, first, last, width, nullptr);
        for (const auto& [row, height] : s.rows) worksheet_set_row(ws, row, height, nullptr);
        // Merges must come before the cells: merging writes its own empty text and format into the
        // range, and done afterwards it could wipe out the value of the top left cell.
        for (const auto& [m, f] : s.merges) {
            worksheet_merge_range(ws, static_cast<lxw_row_t>(m.first_row - 1),
                                  static_cast<lxw_col_t>(m.first_col - 1),
                                  static_cast<lxw_row_t>(m.last_row - 1),
                                  static_cast<lxw_col_t>(m.last_col - 1), "", format(f));
        }
        for (const DirectCell& d : s.cells) write_cell(ws, d, format(d.format));
        for (const DirectPicture& p : s.pictures) {
            lxw_image_options options{};
            options.x_offset = p.x_offset;
            options.y_offset = p.y_offset;
            options.x_scale = p.x_scale;
            options.y_scale = p.y_scale;
            // The options take a plain char*, hence a writable copy that lives until the insert
            // call.
            std::string description = p.description;
            options.description = description.data();
            worksheet_insert_image_buffer_opt(ws, p.row, p.col, p.data->data(), p.data->size(),
                                              &options);
        }
        for (const DirectChart& c : s.charts) write_chart(wb, ws, c);
        if (s.selection != RangeAddress{}) {
            worksheet_set_selection(ws, static_cast<lxw_row_t>(s.selection.first_row - 1),
                                    static_cast<lxw_col_t>(s.selection.first_col - 1),
                                    static_cast<lxw_row_t>(s.selection.last_row - 1),
                                    static_cast<lxw_col_t>(s.selection.last_col - 1));
        }
        if (s.paper) worksheet_set_paper(ws, s.paper);
        if (s.fit_to_width) worksheet_fit_to_pages(ws, 1, s.fit_to_height);
        // 0.75 is the library's own top and bottom margin. The -1 for left and right tells it to
        // keep its defaults there.
        if (s.margin != 0.75) worksheet_set_margins(ws, -1, -1, s.margin, s.margin);
        if (s.breaks.size() > 1) {
            // A copy, because the library wants a non-const array.
            std::vector<lxw_row_t> breaks = s.breaks;
            worksheet_set_h_pagebreaks(ws, breaks.data());
        }
        if (s.hidden) worksheet_hide(ws);
        if (s.active) worksheet_activate(ws);
        if (s.first_visible) worksheet_set_first_sheet(ws);
    }
    if (!plan.chart_values.empty()) {
        // Added after the plan's own sheets, so their positions don't shift, and only when a chart
        // has literal numbers.
        lxw_worksheet* ws = workbook_add_worksheet(wb, kChartValuesSheet);
        for (size_t r = 0; r < plan.chart_values.size(); ++r) {
            for (size_t c = 0; c < plan.chart_values[r].size(); ++c) {
                // Zero-based r and c here match the one-based row and columns that reference() put
                // in the formulas: the list at index 2 fills row 3 from column 1 on.
                worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                       plan.chart_values[r][c], nullptr);
            }
        }
        worksheet_hide(ws);
    }
    // Closing is what puts the file together and writes it out. It also frees the workbook with
    // its sheets, formats and charts, so no pointer to them may be used after this.
    return workbook_close(wb) == LXW_NO_ERROR;
}

}  // namespace bench
