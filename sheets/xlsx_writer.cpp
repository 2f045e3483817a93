/*
 * Turns a Workbook into an .xlsx package through libxlsxwriter. save_xlsx runs a Writer on a
 * temporary path, and the platform helper puts the finished file in its place. The Writer adds the
 * book's sheets first, then fills them one after another, sharing one cache of cell formats.
 * Charts whose series carry their own numbers leave them in a common list while the sheets are
 * written, so the hidden value sheet comes last, just before the close that writes the package.
 * Rows and columns count from 1 in the model and from 0 in the library, and are converted on the
 * way into its calls.
 */
#include "sheets/xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <iterator>
#include <map>
#include <system_error>
#include <vector>

#include "platform/file_io.h"
#include "sheets/error.h"
#include "sheets/formula.h"
#include "sheets/workbook.h"

namespace sheets {
namespace {

constexpr size_t kMaxPageBreaks = 1023;  // the spreadsheet's limit per sheet

// Black is the one value that needs translating. Any other value passes through as it is, so Rgb
// has to keep the red, green, blue byte order of lxw_color_t.
lxw_color_t color(Rgb rgb) {
    return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK)
                    : rgb;  // 0 means "unset" to the writer library
}

// Gives a sheet name the form it takes in a formula. Letters, digits, underscores and dots go bare
// unless a digit comes first; anything else is put in single quotes with inner quotes doubled.
// Sheet1 stays Sheet1, 2024 becomes '2024', and Bob's data becomes 'Bob''s data'.
std::string quoted_sheet(const std::string& name) {
    bool plain = !name.empty();
    // Read as unsigned char because std::isalnum is undefined for negative values, which bytes
    // above 127 would give where char is signed.
    for (unsigned char c : name) plain = plain && (std::isalnum(c) || c == '_' || c == '.');
    if (plain && !std::isdigit(static_cast<unsigned char>(name.front()))) return name;
    std::string quoted = "'";
    for (char c : name) {
        quoted += c;
        if (c == '\'') quoted += '\'';
    }
    return quoted + "'";
}

uint8_t border_style(BorderStyle s) {
    switch (s) {
        case BorderStyle::None:
            return LXW_BORDER_NONE;
        case BorderStyle::Thin:
            return LXW_BORDER_THIN;
        case BorderStyle::Medium:
            return LXW_BORDER_MEDIUM;
        case BorderStyle::Dashed:
            return LXW_BORDER_DASHED;
        case BorderStyle::Dotted:
            return LXW_BORDER_DOTTED;
        case BorderStyle::Thick:
            return LXW_BORDER_THICK;
        case BorderStyle::Double:
            return LXW_BORDER_DOUBLE;
        case BorderStyle::Hair:
            return LXW_BORDER_HAIR;
    }
    // The switch has no default, so a compiler can warn about an enumerator without a case; this
    // return serves values outside the enumeration. The other mappings below are built the same
    // way.
    return LXW_BORDER_NONE;
}

uint8_t horizontal(HAlign a) {
    switch (a) {
        case HAlign::General:
            return LXW_ALIGN_NONE;
        case HAlign::Left:
            return LXW_ALIGN_LEFT;
        case HAlign::Center:
            return LXW_ALIGN_CENTER;
        case HAlign::Right:
            return LXW_ALIGN_RIGHT;
        case HAlign::Fill:
            return LXW_ALIGN_FILL;
        case HAlign::Justify:
            return LXW_ALIGN_JUSTIFY;
        case HAlign::CenterAcross:
            return LXW_ALIGN_CENTER_ACROSS;
    }
    return LXW_ALIGN_NONE;
}

// The two sides name markers the opposite way round: XYScatterSmooth has them and becomes the
// library's WITH_MARKERS kind, while XYScatterSmoothNoMarkers becomes its plain smooth kind.
uint8_t chart_kind(ChartType t) {
    switch (t) {
        case ChartType::XYScatter:
            return LXW_CHART_SCATTER;
        case ChartType::XYScatterSmooth:
            return LXW_CHART_SCATTER_SMOOTH_WITH_MARKERS;
        case ChartType::XYScatterSmoothNoMarkers:
            return LXW_CHART_SCATTER_SMOOTH;
        case ChartType::XYScatterLines:
            return LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS;
        case ChartType::XYScatterLinesNoMarkers:
            return LXW_CHART_SCATTER_STRAIGHT;
    }
    return LXW_CHART_SCATTER;
}

uint8_t marker_kind(MarkerStyle m) {
    switch (m) {
        case MarkerStyle::Automatic:
            return LXW_CHART_MARKER_AUTOMATIC;
        case MarkerStyle::None:
            return LXW_CHART_MARKER_NONE;
        case MarkerStyle::Square:
            return LXW_CHART_MARKER_SQUARE;
        case MarkerStyle::Diamond:
            return LXW_CHART_MARKER_DIAMOND;
        case MarkerStyle::Triangle:
            return LXW_CHART_MARKER_TRIANGLE;
        case MarkerStyle::X:
            return LXW_CHART_MARKER_X;
        case MarkerStyle::Star:
            return LXW_CHART_MARKER_STAR;
        case MarkerStyle::Circle:
            return LXW_CHART_MARKER_CIRCLE;
        case MarkerStyle::Plus:
            return LXW_CHART_MARKER_PLUS;
    }
    return LXW_CHART_MARKER_AUTOMATIC;
}

// The symbols the spreadsheet gives the series of a chart in turn when their marker is left
// automatic.
uint8_t automatic_marker(size_t series_index) {
    static constexpr uint8_t kInTurn[] = {LXW_CHART_MARKER_DIAMOND,  LXW_CHART_MARKER_SQUARE,
                                          LXW_CHART_MARKER_TRIANGLE, LXW_CHART_MARKER_X,
                                          LXW_CHART_MARKER_STAR,     LXW_CHART_MARKER_CIRCLE,
                                          LXW_CHART_MARKER_PLUS};
    // The turn starts again after seven series: index 6 gets the plus, index 7 the diamond once
    // more.
    return kInTurn[series_index % std::size(kInTurn)];
}

uint8_t legend_position(LegendPosition p) {
    switch (p) {
        case LegendPosition::Bottom:
            return LXW_CHART_LEGEND_BOTTOM;
        case LegendPosition::Corner:
            return LXW_CHART_LEGEND_TOP_RIGHT;
        case LegendPosition::Top:
            return LXW_CHART_LEGEND_TOP;
        case LegendPosition::Right:
            return LXW_CHART_LEGEND_RIGHT;
        case LegendPosition::Left:
            return LXW_CHART_LEGEND_LEFT;
    }
    return LXW_CHART_LEGEND_RIGHT;
}

// Line widths in points of the spreadsheet's four weights.
float line_width(LineWeight w) {
    switch (w) {
        case LineWeight::Hairline:
            return 0.25f;
        case LineWeight::Thin:
            return 0.75f;
        case LineWeight::Medium:
            return 1.5f;
        case LineWeight::Thick:
            return 2.25f;
    }
    return 0.75f;
}

uint8_t dash(LineStyle s) {
    switch (s) {
        case LineStyle::Continuous:
        case LineStyle::Automatic:
            return LXW_CHART_LINE_DASH_SOLID;
        case LineStyle::Dash:
            return LXW_CHART_LINE_DASH_DASH;
        case LineStyle::DashDot:
            return LXW_CHART_LINE_DASH_DASH_DOT;
        case LineStyle::Dot:
            return LXW_CHART_LINE_DASH_ROUND_DOT;
    }
    return LXW_CHART_LINE_DASH_SOLID;
}

// Compares with a default-built format. Callers skip the library call when nothing differs, so
// that the library's own line stays in force.
bool is_set(const LineFormat& f) {
    return f != LineFormat{};
}

// A missing colour stays 0, which the library reads as unset. The width is given in any case, and
// without a weight it is that of Thin, 0.75 points.
lxw_chart_line chart_line(const LineFormat& f) {
    lxw_chart_line line{};
    if (f.color) line.color = color(*f.color);
    line.width = f.weight ? line_width(*f.weight) : 0.75f;
    line.dash_type = dash(f.style);
    return line;
}

// Turns a library error code into a failure whose text is the given phrase, a colon and the
// library's own message.
void check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR) fail(std::string(what) + ": " + lxw_strerror(error));
}

// Carries out one export: construct it, call write() once, destroy it. write() gives up the
// library workbook, so a Writer cannot be used for a second file.
class Writer {
  public:
    Writer(const Workbook& book, const std::string& path) : book_(book) {
        lxw_workbook_options options{};
        // Constant memory mode would drop each row once a later one is begun. Merged areas are
        // written before the cells here, so rows are visited again and have to stay in memory.
        options.constant_memory = LXW_FALSE;
        wb_ = workbook_new_opt(path.c_str(), &options);
        if (!wb_) fail("the workbook file cannot be created: " + path);
    }
    ~Writer() {
        if (wb_) workbook_close(wb_);  // only after a failure: the temporary file is removed
    }

    void write() {
        std::vector<lxw_worksheet*> worksheets;
        // All sheets are added before the first is filled, so worksheets[i] belongs to sheet_at(i)
        // in the loops that follow.
        for (size_t i = 0; i < book_.sheet_count(); ++i) {
            const Worksheet& sheet = book_.sheet_at(i);
            lxw_worksheet* ws = workbook_add_worksheet(wb_, sheet.name().c_str());
            // The library returns null for a name it refuses, such as a duplicate or one of more
            // than 31 characters.
            if (!ws) fail("the sheet \"" + sheet.name() + "\" cannot be written");
            worksheets.push_back(ws);
        }
        for (size_t i = 0; i < book_.sheet_count(); ++i)
            write_sheet(book_.sheet_at(i), worksheets[i]);
        // The tab bar starts at the first visible sheet.
        for (size_t i = 0; i < book_.sheet_count(); ++i) {
            // Sheet 0 is the library's default for the first tab, so the call is needed only when
            // hidden sheets come before. With sheets 0 and 1 hidden and 2 visible, the bar starts
            // at 2. If no sheet is visible, nothing is set.
            if (!book_.sheet_at(i).visible()) continue;
            if (i > 0) worksheet_set_first_sheet(worksheets[i]);
            break;
        }
        // Has to follow the write_sheet calls, which collect the numbers through reference(), and
        // come before the close, which writes the package.
        write_chart_values();
        lxw_error error = workbook_close(wb_);
        // workbook_close frees the workbook even when it reports an error. The pointer is cleared
        // before check can throw, or the destructor would close the workbook a second time.
        wb_ = nullptr;
        check(error, "the workbook file cannot be written");
    }

  private:
    // Returns the library format for a format index of the book, building it on first use and
    // taking it from formats_ afterwards, so cells with the same index share one object. Index 0
    // gives null, which the library takes as its default cell format.
    lxw_format* format(int index) {
        if (index == 0) return nullptr;
        // One lookup serves both cases: an existing entry is returned, a new one holds null until
        // the finished format is stored at the end.
        auto [it, added] = formats_.try_emplace(index, nullptr);
        if (!added) return it->second;
        const CellFormat& f = book_.format(index);
        lxw_format* x = workbook_add_format(wb_);
        if (f.number_format != "General") format_set_num_format(x, f.number_format.c_str());
        format_set_font_name(x, f.font.name.c_str());
        format_set_font_size(x, f.font.size);
        if (f.font.bold) format_set_bold(x);
        if (f.font.italic) format_set_italic(x);
        if (f.font.underline) format_set_underline(x, LXW_UNDERLINE_SINGLE);
        if (f.font.color) format_set_font_color(x, color(*f.font.color));
        // With a solid pattern the library uses a lone background colour as the fill colour, so no
        // foreground colour is set.
        if (f.fill) {
            format_set_pattern(x, LXW_PATTERN_SOLID);
            format_set_bg_color(x, color(*f.fill));
        }
        // Handles the four sides alike; the library's setter pair for the side is passed in. A
        // side without a line returns early, so a colour that belongs to no line is not set.
        auto side = [&](const Border& b, auto set_style, auto set_color) {
            if (b.style == BorderStyle::None) return;
            set_style(x, border_style(b.style));
            if (b.color) set_color(x, color(*b.color));
        };
        side(f.left, format_set_left, format_set_left_color);
        side(f.right, format_set_right, format_set_right_color);
        side(f.top, format_set_top, format_set_top_color);
        side(f.bottom, format_set_bottom, format_set_bottom_color);
        // format_set_align keeps horizontal and vertical alignment apart, so a later vertical call
        // does not undo this one. Other vertical values than Center and Top stay at the library's
        // default, the bottom.
        if (f.horizontal != HAlign::General) format_set_align(x, horizontal(f.horizontal));
        if (f.vertical == VAlign::Center) format_set_align(x, LXW_ALIGN_VERTICAL_CENTER);
        if (f.vertical == VAlign::Top) format_set_align(x, LXW_ALIGN_VERTICAL_TOP);
        if (f.wrap) format_set_text_wrap(x);
        it->second = x;
        return x;
    }

    void write_sheet(const Worksheet& sheet, lxw_worksheet* ws) {
        write_sizes(sheet, ws);
        // Merges come before the cells: worksheet_merge_range writes an empty text into the top
        // left cell and formatted blanks into the rest, and the cell loop below then puts the real
        // content over them. The other way round, the merge would wipe the corner's value. The
        // whole area takes the corner's format, or the default when the corner holds no cell.
        for (const auto& m : sheet.merges()) {
            const Cell* corner = sheet.find(m.top_left());
            check(worksheet_merge_range(ws, static_cast<lxw_row_t>(m.first_row - 1),
                                        static_cast<lxw_col_t>(m.first_col - 1),
                                        static_cast<lxw_row_t>(m.last_row - 1),
                                        static_cast<lxw_col_t>(m.last_col - 1), "",
                                        format(corner ? corner->format : 0)),
                  "a merged area cannot be written");
        }
        for (const auto& [row, cells] : sheet.rows()) {
            // From here on the cell position counts from 0, so write_cell must not subtract again.
            for (const auto& [col, cell] : cells) write_cell(sheet, ws, row - 1, col - 1, cell);
        }
        for (const auto& picture : sheet.pictures()) write_picture(sheet, ws, picture);
        for (const auto& chart : sheet.charts()) write_chart(sheet, ws, chart);
        const RangeAddress& s = sheet.selection();
        // A default-built range stands for no selection, and the library's own is then kept.
        if (s != RangeAddress{}) {
            worksheet_set_selection(ws, static_cast<lxw_row_t>(s.first_row - 1),
                                    static_cast<lxw_col_t>(s.first_col - 1),
                                    static_cast<lxw_row_t>(s.last_row - 1),
                                    static_cast<lxw_col_t>(s.last_col - 1));
        }
        write_page_setup(sheet.page_setup(), ws);
        if (!sheet.visible()) worksheet_hide(ws);
        // Compares the objects' addresses, not the names: the active sheet has to be the very
        // object that sheet_at returned.
        if (&book_.active_sheet() == &sheet) worksheet_activate(ws);
    }

    static void write_page_setup(const PageSetup& page, lxw_worksheet* ws) {
        // Zero or less leaves the library's paper setting alone. The clamp keeps a large number
        // from wrapping in the 8-bit argument: 300 becomes 255, not 44.
        if (page.paper > 0)
            worksheet_set_paper(ws, static_cast<uint8_t>(std::clamp(page.paper, 0, 255)));
        // One page wide, and as many pages high as fit_to_height says. A height of 0 lets the
        // library use as many pages as needed, and negative values are raised to that.
        if (page.fit_to_width)
            worksheet_fit_to_pages(ws, 1, static_cast<uint16_t>(std::max(0, page.fit_to_height)));
        // A negative margin leaves the writer library's default.
        if (page.top_bottom_margin != PageSetup{}.top_bottom_margin)
            worksheet_set_margins(ws, -1, -1, page.top_bottom_margin, page.top_bottom_margin);
        if (page.breaks_after.empty()) return;
        // The writer library takes the rows after which a page ends, closed by a 0.
        std::vector<lxw_row_t> breaks;
        // Breaks beyond the limit are dropped without an error. The closing 0 is not counted, so
        // the list holds at most 1024 entries.
        for (int row : page.breaks_after) {
            if (breaks.size() == kMaxPageBreaks) break;
            // No 1 is subtracted here: a page that ends after row 20, counted from 1, has its next
            // page start at row 20 counted from 0, which is the number the library wants.
            breaks.push_back(static_cast<lxw_row_t>(row));
        }
        breaks.push_back(0);
        check(worksheet_set_h_pagebreaks(ws, breaks.data()), "the page breaks cannot be written");
    }

    void write_sizes(const Worksheet& sheet, lxw_worksheet* ws) {
        if (sheet.default_row_height() != kDefaultRowHeight) {
            worksheet_set_default_row(ws, sheet.default_row_height(), LXW_FALSE);
        }
        // Columns in runs: the default width between the columns of their own.
        const double fallback = sheet.default_column_width();
        const bool default_differs = fallback != kDefaultColumnWidth;
        // The first column not covered yet, counted from 1. The loop relies on column_widths()
        // giving its columns in ascending order.
        int next = 1;
        // Sets one width for the columns first to last, both included. An empty run does nothing,
        // which happens when two columns with widths of their own are neighbours: after column 3,
        // column 4 asks for the run 4 to 3.
        auto run = [&](int first, int last, double width) {
            if (first > last) return;
            check(worksheet_set_column(ws, static_cast<lxw_col_t>(first - 1),
                                       static_cast<lxw_col_t>(last - 1), width, nullptr),
                  "a column width cannot be written");
        };
        // With own widths for columns 3 and 5 and a differing default, the runs are 1 to 2, 3, 4,
        // 5, and then 6 to kMaxColumns after the loop. With the usual default, only 3 and 5 are
        // written.
        for (auto [col, width] : sheet.column_widths()) {
            if (default_differs) run(next, col - 1, fallback);
            run(col, col, width);
            next = col + 1;
        }
        if (default_differs) run(next, kMaxColumns, fallback);
        for (auto [row, height] : sheet.row_heights()) {
            check(worksheet_set_row(ws, static_cast<lxw_row_t>(row - 1), height, nullptr),
                  "a row height cannot be written");
        }
    }

    // Writes one cell by what it holds, row and col counted from 0. A formula goes before the
    // value: when there is one, cell.value is not looked at.
    void write_cell(const Worksheet& sheet, lxw_worksheet* ws, int row, int col, const Cell& cell) {
        auto r = static_cast<lxw_row_t>(row);
        auto c = static_cast<lxw_col_t>(col);
        lxw_format* f = format(cell.format);
        lxw_error error = LXW_NO_ERROR;
        if (!cell.formula.empty()) {
            const char* text = cell.formula.c_str();
            // The result is stored beside the formula, so that a program which reads the file
            // without recalculating has a value to show. When the evaluation gives neither number
            // nor text, the plain call below stores the library's default result, 0.
            auto shown = evaluate_simple(book_, sheet, cell.formula);
            if (shown && std::holds_alternative<double>(*shown)) {
                error = worksheet_write_formula_num(ws, r, c, text, f, std::get<double>(*shown));
            } else if (shown && std::holds_alternative<std::string>(*shown)) {
                error = worksheet_write_formula_str(ws, r, c, text, f,
                                                    std::get<std::string>(*shown).c_str());
            } else {
                error = worksheet_write_formula(ws, r, c, text, f);
            }
        } else if (const auto* number = std::get_if<double>(&cell.value)) {
            error = worksheet_write_number(ws, r, c, *number, f);
        } else if (const auto* text = std::get_if<std::string>(&cell.value)) {
            // The library returns an error for a text of more than 32,767 characters, and the
            // export then fails with the cell's address.
            error = worksheet_write_string(ws, r, c, text->c_str(), f);
        } else if (const auto* flag = std::get_if<bool>(&cell.value)) {
            error = worksheet_write_boolean(ws, r, c, *flag, f);
        } else if (f) {
            // A cell without formula or value matters only for its format. Without a format it is
            // left out of the file.
            error = worksheet_write_blank(ws, r, c, f);
        }
        // Tested here although check tests it too, so that the message is put together only for a
        // failing cell and not for each one written. Adding 1 gives the address as the user sees
        // it: row 4, column 1 is reported as B5.
        if (error != LXW_NO_ERROR) {
            check(error, ("the cell " + to_a1(CellAddress{row + 1, col + 1}) + " of \"" +
                          sheet.name() + "\" cannot be written")
                             .c_str());
        }
    }

    // An anchor in the library's terms: the cell of the top left corner counted from 0, the offset
    // inside that cell, and the size, both in pixels.
    struct Place {
        lxw_row_t row;
        lxw_col_t col;
        int32_t x_offset;
        int32_t y_offset;
        double width_px;
        double height_px;
    };

    // Measures the size between the two corners' positions on the sheet, so differing column
    // widths and row heights are taken into account, and converts points to pixels. Width and
    // height are at least one pixel, even when the corners coincide: a size of 0 would give a
    // scale of 0, which the library treats as unset and draws at full size.
    static Place place(const Worksheet& sheet, const Anchor& a) {
        double width = sheet.left_of(a.to) - sheet.left_of(a.from);
        double height = sheet.top_of(a.to) - sheet.top_of(a.from);
        return {static_cast<lxw_row_t>(a.from.row - 1),
                static_cast<lxw_col_t>(a.from.col - 1),
                static_cast<int32_t>(std::lround(a.from.dx / kPointsPerPixel)),
                static_cast<int32_t>(std::lround(a.from.dy / kPointsPerPixel)),
                std::max(1.0, width / kPointsPerPixel),
                std::max(1.0, height / kPointsPerPixel)};
    }

    void write_picture(const Worksheet& sheet, lxw_worksheet* ws, const Picture& picture) {
        auto info = image_info(picture.data);
        // Width and height are divisors below, so an image without a positive size is turned down
        // first.
        if (!info || info->width <= 0 || info->height <= 0) {
            fail("the picture \"" + picture.name + "\" holds no image that can be written");
        }
        Place p = place(sheet, picture.anchor);
        lxw_image_options options{};
        options.x_offset = p.x_offset;
        options.y_offset = p.y_offset;
        // The library takes a scale and not a size: an image 200 pixels wide on a place of 100
        // pixels gets 0.5. Both directions are scaled on their own, so the picture fills its
        // anchor even if its proportions change.
        options.x_scale = p.width_px / info->width;
        options.y_scale = p.height_px / info->height;
        // The writer library cannot name a picture; its name travels as its description.
        std::string name = picture.name;
        // The option is a plain char pointer, so it gets a local copy, which has to live until the
        // insert call below.
        options.description = name.data();
        check(worksheet_insert_image_buffer_opt(ws, p.row, p.col, picture.data.data(),
                                                picture.data.size(), &options),
              "a picture cannot be written");
    }

    // Gives the formula by which a chart series finds its numbers. A series tied to cells gets
    // their address; for one with its own numbers, each call stores them as a further row of
    // chart_values_, so it must be called once per list.
    std::string reference(const SeriesData& data) {
        if (data.ref) {
            // Looked up by id, so the formula carries the name the sheet has now.
            const Worksheet* target = book_.sheet_by_id(data.ref->sheet_id);
            if (!target) fail("a chart refers to a sheet that no longer exists");
            return "=" + quoted_sheet(target->name()) + "!" + to_a1(data.ref->range, true);
        }
        // Numbers of the series' own go to a row of the hidden value sheet.
        int row = static_cast<int>(chart_values_.size()) + 1;
        chart_values_.push_back(data.numbers);
        // An empty list still refers to one cell, as a range needs at least one column. Five
        // numbers give columns 1 to 5.
        int last_col = std::max<int>(1, static_cast<int>(data.numbers.size()));
        return "=" + std::string(kChartValuesSheet) + "!" +
               to_a1(RangeAddress{row, 1, row, last_col}, true);
    }

    void write_axis(lxw_chart_axis* axis, const Axis& a, lxw_chart_font* font) {
        if (a.has_title) {
            chart_axis_set_name(axis, a.title.c_str());
            chart_axis_set_name_font(axis, font);
        }
        chart_axis_set_num_font(axis, font);
        // Set for both true and false, because the library shows some gridlines by default.
        chart_axis_major_gridlines_set_visible(axis, a.major_gridlines);
        chart_axis_minor_gridlines_set_visible(axis, a.minor_gridlines);
        if (is_set(a.major_gridline_format)) {
            lxw_chart_line line = chart_line(a.major_gridline_format);
            chart_axis_major_gridlines_set_line(axis, &line);
        }
        if (is_set(a.minor_gridline_format)) {
            lxw_chart_line line = chart_line(a.minor_gridline_format);
            chart_axis_minor_gridlines_set_line(axis, &line);
        }
        if (a.scale == ScaleType::Logarithmic) chart_axis_set_log_base(axis, 10);
        if (a.reverse) chart_axis_set_reverse(axis);
        // Keeps the labels at the low edge of the plot even where the axes cross further in.
        if (a.labels_low) chart_axis_set_label_position(axis, LXW_CHART_AXIS_LABEL_POSITION_LOW);
    }

    void write_chart(const Worksheet& sheet, lxw_worksheet* ws, const Chart& chart) {
        lxw_chart* c = workbook_add_chart(wb_, chart_kind(chart.type));
        if (!c) fail("a chart cannot be written");
        for (size_t index = 0; index < chart.series.size(); ++index) {
            const Series& s = chart.series[index];
            // Without x values reference() is not called, since it would take up a row of the
            // value sheet for an empty list. The library gets null instead.
            std::string x = s.x_values.empty() ? std::string() : reference(s.x_values);
            std::string y = reference(s.values);
            lxw_chart_series* series =
                chart_add_series(c, x.empty() ? nullptr : x.c_str(), y.c_str());
            if (!series) fail("a chart series cannot be written");
            std::string name = series_name_text(s.name);
            if (!name.empty()) chart_series_set_name(series, name.c_str());
            if (s.marker_style != MarkerStyle::Automatic) {
                chart_series_set_marker_type(series, marker_kind(s.marker_style));
            } else if (s.marker_size) {
                // The writer library leaves out the marker of an automatic symbol, and its size
                // with it: the symbol the spreadsheet gives the series by its place carries it.
                chart_series_set_marker_type(series, automatic_marker(index));
            }
            if (s.marker_size) {
                // The format allows marker sizes from 2 to 72, so 1 becomes 2 and 100 becomes 72.
                chart_series_set_marker_size(
                    series, static_cast<uint8_t>(std::clamp(*s.marker_size, 2, 72)));
            }
            if (is_set(s.line)) {
                lxw_chart_line line = chart_line(s.line);
                chart_series_set_line(series, &line);
            }
        }
        // The font structure holds a bare pointer into this copy, so the copy has to outlive the
        // title, axis and legend calls that use the font.
        std::string font_name = chart.font.name;
        lxw_chart_font font{};
        font.name = font_name.data();
        font.size = chart.font.size;
        font.bold = chart.font.bold;
        if (chart.has_title) {
            chart_title_set_name(c, chart.title.c_str());
            lxw_chart_font title = font;
            // The title is bold and a fifth larger than the chart's font: 10 points give 12.
            title.size = chart.font.size * 1.2;
            title.bold = LXW_TRUE;
            chart_title_set_name_font(c, &title);
        } else {
            // Without this, a chart with a single series would show the series name as its title.
            chart_title_off(c);
        }
        write_axis(c->x_axis, chart.category_axis, &font);
        write_axis(c->y_axis, chart.value_axis, &font);
        if (chart.has_legend) {
            chart_legend_set_position(c, legend_position(chart.legend_position));
            chart_legend_set_font(c, &font);
        } else {
            // Has to be said outright, since the library shows a legend by default.
            chart_legend_set_position(c, LXW_CHART_LEGEND_NONE);
        }
        if (chart.plot_area_fill) {
            lxw_chart_fill fill{};
            fill.color = color(*chart.plot_area_fill);
            chart_plotarea_set_fill(c, &fill);
        }
        if (is_set(chart.plot_area_border)) {
            lxw_chart_line line = chart_line(chart.plot_area_border);
            chart_plotarea_set_line(c, &line);
        }
        Place p = place(sheet, chart.anchor);
        lxw_chart_options options{};
        options.x_offset = p.x_offset;
        options.y_offset = p.y_offset;
        options.x_scale = p.width_px / 480;  // the writer library's chart is 480 x 288 pixels
        options.y_scale = p.height_px / 288;
        check(worksheet_insert_chart_opt(ws, p.row, p.col, c, &options),
              "a chart cannot be placed");
    }

    // Writes list r to row r, the row that reference() already named in the series formulas. An
    // empty list writes no cell but keeps its row, so the later ones stay in step.
    void write_chart_values() {
        if (chart_values_.empty()) return;
        lxw_worksheet* ws = workbook_add_worksheet(wb_, kChartValuesSheet);
        // This also happens when the book has a sheet of the same name, as the library refuses
        // duplicates.
        if (!ws) fail("the chart values cannot be written");
        for (size_t r = 0; r < chart_values_.size(); ++r) {
            for (size_t c = 0; c < chart_values_[r].size(); ++c) {
                check(
                    worksheet_write_number(ws, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                           chart_values_[r][c], nullptr),
                    "the chart values cannot be written");
            }
        }
        worksheet_hide(ws);
    }

    // Held by reference, so the book has to outlive the Writer.
    const Workbook& book_;
    lxw_workbook* wb_ = nullptr;
    // The formats belong to the library's workbook and are freed with it, so nothing is deleted
    // here.
    std::map<int, lxw_format*> formats_;
    std::vector<std::vector<double>> chart_values_;
};

}  // namespace

void save_xlsx(const Workbook& book, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    // A bare file name such as report.xlsx has no parent path; it stands for the current folder.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::error_code ec;
    // With the error code the call does not throw: a folder that cannot be looked up counts as
    // missing and gives the same message.
    if (!fs::is_directory(folder, ec))
        fail("the folder of the workbook does not exist: " + folder.string());
    // Written beside the file and flushed to the disk before it takes the name, as the report
    // files are: a power cut leaves the old file or the new one, never a cut one.
    std::exception_ptr failure;
    const bool placed = platform::replace_file_with(target, [&](int, const std::string& temp) {
        try {
            // The temporary Writer is gone by the end of this statement, so the library has closed
            // the file before the callback returns.
            Writer(book, temp).write();
            return true;
        } catch (...) {
            // The exception is kept and thrown again after the helper has returned, so the helper
            // sees a plain false while the caller still gets the original error.
            failure = std::current_exception();
            return false;
        }
    });
    // Comes before the general message, because it names the actual cause.
    if (failure) std::rethrow_exception(failure);
    if (!placed) fail("the workbook cannot be saved as " + path);
}

}  // namespace sheets
