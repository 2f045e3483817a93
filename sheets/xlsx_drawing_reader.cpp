/*
 * Reads one drawing part of an xlsx package and puts its pictures and scatter charts on a sheet.
 * Each anchor leads through a relationship id to an image or chart part, and the anchor's own
 * position is converted to cells and points. Chart references are resolved to sheet ids while
 * reading, so the workbook's sheets must already exist under their names, and the sheet's widths
 * and heights must be set before objects given by size are placed. Objects whose relationship or
 * image kind is not recognized are skipped, but a chart of another type than scatter fails the
 * whole read.
 */
#include "sheets/xlsx_drawing_reader.h"

#include <map>

#include "sheets/error.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_package.h"
#include "sheets/xlsx_styles.h"
#include "sheets/xlsx_writer.h"

namespace sheets {
namespace {

// The file measures in EMU, 914400 to the inch, which makes 12700 to the point.
constexpr double kEmuPerPoint = 12700;

AnchorPoint read_point(const XmlNode* node) {
    AnchorPoint p;
    if (!node) return p;
    auto number = [&](std::string_view name) {
        const XmlNode* n = node->child(name);
        // A missing element counts as 0, which puts the point at the first cell with no offset.
        return n ? number_attr(n->text, 0) : 0.0;
    };
    // The file counts columns and rows from 0, the sheet from 1.
    p.col = static_cast<int>(number("col")) + 1;
    p.row = static_cast<int>(number("row")) + 1;
    p.dx = number("colOff") / kEmuPerPoint;
    p.dy = number("rowOff") / kEmuPerPoint;
    return p;
}

Anchor read_anchor(const XmlNode& anchor, const Worksheet& sheet) {
    Anchor a{read_point(anchor.child("from")), read_point(anchor.child("to"))};
    if (anchor.name == "oneCellAnchor") {
        const XmlNode* ext = anchor.child("ext");
        double width = ext ? number_attr(ext->attr("cx"), 0) / kEmuPerPoint : 0;
        double height = ext ? number_attr(ext->attr("cy"), 0) / kEmuPerPoint : 0;
        // This kind of anchor gives a size instead of an end point, so the far corner is worked
        // out from the sheet's present widths and heights. An extent of 1270000 EMU puts it 100
        // points away from the start.
        a.to = sheet.point_at(sheet.left_of(a.from) + width, sheet.top_of(a.from) + height);
    }
    return a;
}

// "Sheet1!$B$69:$B$103" or "'Sheet3 (2)'!$A$1".
std::optional<std::pair<std::string, RangeAddress>> split_reference(std::string_view f) {
    // The last exclamation mark is the separator, because a quoted sheet name may contain one
    // itself.
    size_t bang = f.rfind('!');
    if (bang == std::string_view::npos) return std::nullopt;
    std::string sheet(f.substr(0, bang));
    if (sheet.size() >= 2 && sheet.front() == '\'' && sheet.back() == '\'') {
        std::string unquoted;
        for (size_t i = 1; i + 1 < sheet.size(); ++i) {
            unquoted += sheet[i];
            // A doubled quote stands for one: 'It''s' gives It's. The bound on i + 2 keeps the
            // closing quote from being taken as the second of a pair.
            if (sheet[i] == '\'' && i + 2 < sheet.size() && sheet[i + 1] == '\'') ++i;
        }
        sheet = unquoted;
    }
    auto range = parse_range(f.substr(bang + 1));
    if (!range) return std::nullopt;
    return std::make_pair(sheet, *range);
}

SeriesData read_data(const XmlNode* holder, const Workbook& book) {
    SeriesData data;
    if (!holder) return data;
    // Numbers and text are referenced through different elements, and either will do. Whatever is
    // missing or cannot be resolved on the way gives empty data, not an error.
    const XmlNode* ref = holder->child("numRef");
    if (!ref) ref = holder->child("strRef");
    const XmlNode* f = ref ? ref->child("f") : nullptr;
    if (!f) return data;
    auto target = split_reference(f->text);
    if (!target) return data;
    const Worksheet* sheet = book.find_sheet(target->first);
    if (!sheet) return data;
    // Ranges on this sheet stand for plain numbers, so they are read back as values and no
    // reference is kept. That sheet's cells must therefore be loaded before the charts.
    if (sheet->name() == kChartValuesSheet) {
        const RangeAddress& r = target->second;
        for (int col = r.first_col; col <= r.last_col; ++col) {
            const Cell* cell = sheet->find({r.first_row, col});
            const double* number = cell ? std::get_if<double>(&cell->value) : nullptr;
            // A cell without a number becomes 0, so that the values after it keep their positions.
            // Just the first row of the range is read.
            data.numbers.push_back(number ? *number : 0);
        }
    } else {
        // Stored by id, so the reference holds when the sheet is renamed or moved.
        data.ref = SheetRange{sheet->id(), target->second};
    }
    return data;
}

LineFormat read_line(const XmlNode* shape_properties) {
    LineFormat line;
    const XmlNode* ln = shape_properties ? shape_properties->child("ln") : nullptr;
    if (!ln) return line;
    if (ln->has_attr("w")) {
        double points = number_attr(ln->attr("w"), 0) / kEmuPerPoint;
        // Sorts any width into one of four weights: 9525 EMU is 0.75 points and gives Thin, 19050
        // is 1.5 and gives Medium, 28575 is 2.25 and gives Thick.
        line.weight = points < 0.5   ? LineWeight::Hairline
                      : points < 1.1 ? LineWeight::Thin
                      : points < 1.9 ? LineWeight::Medium
                                     : LineWeight::Thick;
    }
    // Takes explicit RGB colors; a fill given in another way leaves the color unset.
    if (const XmlNode* fill = ln->child("solidFill")) {
        if (const XmlNode* rgb = fill->child("srgbClr"))
            line.color = read_color_value(rgb->attr("val"));
    }
    // A drawn line without a dash pattern is continuous.
    if (line.weight || line.color) line.style = LineStyle::Continuous;
    // A dash pattern overrides the style set above and sets one even without weight or color.
    // Patterns not listed, such as "lgDash", become continuous.
    if (const XmlNode* dash = ln->child("prstDash")) {
        std::string_view d = dash->attr("val");
        line.style = d == "solid"                         ? LineStyle::Continuous
                     : d == "dashDot" || d == "lgDashDot" ? LineStyle::DashDot
                     : d == "sysDot" || d == "dot"        ? LineStyle::Dot
                     : d == "dash" || d == "sysDash"      ? LineStyle::Dash
                                                          : LineStyle::Continuous;
    }
    return line;
}

MarkerStyle marker_from(std::string_view symbol) {
    static const std::map<std::string_view, MarkerStyle> symbols = {
        {"none", MarkerStyle::None},
        {"square", MarkerStyle::Square},
        {"diamond", MarkerStyle::Diamond},
        {"triangle", MarkerStyle::Triangle},
        {"x", MarkerStyle::X},
        {"star", MarkerStyle::Star},
        {"circle", MarkerStyle::Circle},
        {"plus", MarkerStyle::Plus},
    };
    auto it = symbols.find(symbol);
    // Symbols outside the table leave the choice of marker automatic.
    return it == symbols.end() ? MarkerStyle::Automatic : it->second;
}

Axis read_axis(const XmlNode& ax) {
    Axis axis;
    if (const XmlNode* title = ax.child("title")) {
        axis.has_title = true;
        // A title without text of its own still counts as present, with the text left as it was.
        if (const XmlNode* tx = title->child("tx")) axis.title = tx->all_text();
    }
    if (const XmlNode* major = ax.child("majorGridlines")) {
        axis.major_gridlines = true;
        axis.major_gridline_format = read_line(major->child("spPr"));
    }
    if (const XmlNode* minor = ax.child("minorGridlines")) {
        axis.minor_gridlines = true;
        axis.minor_gridline_format = read_line(minor->child("spPr"));
    }
    if (const XmlNode* scaling = ax.child("scaling")) {
        // The presence of a base is what makes the axis logarithmic; the base itself is not kept.
        if (scaling->child("logBase")) axis.scale = ScaleType::Logarithmic;
        if (const XmlNode* o = scaling->child("orientation"))
            axis.reverse = o->attr("val") == "maxMin";
    }
    if (const XmlNode* labels = ax.child("tickLblPos"))
        axis.labels_low = labels->attr("val") == "low";
    return axis;
}

void read_font(const XmlNode& chart_node, ChartFont& font) {
    const XmlNode* props = chart_node.descendant("txPr");
    const XmlNode* def = props ? props->descendant("defRPr") : nullptr;
    // Without default run properties the font is left entirely as it came in.
    if (!def) return;
    // Sizes are in hundredths of a point, so 1200 is 12 points; the fallback of 1000 is 10.
    if (def->has_attr("sz")) font.size = number_attr(def->attr("sz"), 1000) / 100;
    font.bold = def->attr("b") == "1";
    if (const XmlNode* latin = def->child("latin"))
        font.name = std::string(latin->attr("typeface"));
}

Chart read_chart(const XmlNode& space, const Workbook& book) {
    Chart chart;
    const XmlNode* c = space.child("chart");
    if (!c) fail("a chart part holds no chart");
    if (const XmlNode* title = c->child("title")) {
        chart.has_title = true;
        if (const XmlNode* tx = title->child("tx")) chart.title = tx->all_text();
    }
    const XmlNode* plot = c->child("plotArea");
    const XmlNode* scatter = plot ? plot->child("scatterChart") : nullptr;
    if (!scatter) fail("only XY scatter charts are read");
    // Stays true when there are no series at all, which is why the tests below also ask whether
    // the list is empty.
    bool all_without_markers = true;
    bool lines_hidden = false;
    for (const XmlNode* ser : scatter->children_named("ser")) {
        Series& s = chart.new_series();
        if (const XmlNode* tx = ser->child("tx")) {
            if (const XmlNode* v = tx->child("v")) {
                s.name = v->text;
            } else if (const XmlNode* cache = tx->descendant("strCache")) {
                // For a name given by reference, the text cached in the file is used and the
                // reference is not followed.
                s.name = cache->all_text();
            }
        }
        s.x_values = read_data(ser->child("xVal"), book);
        s.values = read_data(ser->child("yVal"), book);
        if (const XmlNode* marker = ser->child("marker")) {
            if (const XmlNode* symbol = marker->child("symbol"))
                s.marker_style = marker_from(symbol->attr("val"));
            if (const XmlNode* size = marker->child("size"))
                s.marker_size = static_cast<int>(number_attr(size->attr("val"), 5));
        }
        // One series with any other marker style is enough to make this false for the whole chart.
        all_without_markers = all_without_markers && s.marker_style == MarkerStyle::None;
        const XmlNode* sp = ser->child("spPr");
        const XmlNode* ln = sp ? sp->child("ln") : nullptr;
        if (ln && ln->child("noFill")) {
            // The chart has one type for all its series, so a single series without a line makes
            // it XYScatter below, ahead of the smooth and marker tests.
            lines_hidden = true;
        } else {
            s.line = read_line(sp);
        }
    }
    const XmlNode* style = scatter->child("scatterStyle");
    bool smooth = style && (style->attr("val") == "smoothMarker" || style->attr("val") == "smooth");
    if (lines_hidden) {
        chart.type = ChartType::XYScatter;
    } else if (smooth) {
        chart.type = all_without_markers && !chart.series.empty()
                         ? ChartType::XYScatterSmoothNoMarkers
                         : ChartType::XYScatterSmooth;
    } else {
        chart.type = all_without_markers && !chart.series.empty()
                         ? ChartType::XYScatterLinesNoMarkers
                         : ChartType::XYScatterLines;
    }
    if (all_without_markers && !chart.series.empty()) {
        for (auto& s : chart.series) s.marker_style = MarkerStyle::Automatic;  // the type says it
    }
    // Both axes of a scatter chart are value axes, so the side tells them apart: bottom or top is
    // the category axis, and anything else, including no position, is the value axis. The plot
    // area cannot be null here, as the scatter chart was found in it.
    for (const XmlNode* ax : plot->children_named("valAx")) {
        std::string_view position;
        if (const XmlNode* p = ax->child("axPos")) position = p->attr("val");
        (position == "b" || position == "t" ? chart.category_axis : chart.value_axis) =
            read_axis(*ax);
    }
    if (const XmlNode* sp = plot->child("spPr")) {
        if (const XmlNode* fill = sp->child("solidFill")) {
            if (const XmlNode* rgb = fill->child("srgbClr"))
                chart.plot_area_fill = read_color_value(rgb->attr("val"));
        }
        chart.plot_area_border = read_line(sp);
    }
    const XmlNode* legend = c->child("legend");
    chart.has_legend = legend != nullptr;
    if (legend) {
        std::string_view pos;
        if (const XmlNode* p = legend->child("legendPos")) pos = p->attr("val");
        // A legend with a missing or unlisted position goes to the right.
        chart.legend_position = pos == "b"    ? LegendPosition::Bottom
                                : pos == "t"  ? LegendPosition::Top
                                : pos == "l"  ? LegendPosition::Left
                                : pos == "tr" ? LegendPosition::Corner
                                              : LegendPosition::Right;
    }
    read_font(*c, chart.font);
    return chart;
}

}  // namespace

void read_drawing(const XlsxPackage& package, const std::string& drawing_part, Worksheet& sheet) {
    auto root = package.xml(drawing_part);
    auto relationships = package.relationships(drawing_part);
    // Looks up an id among this drawing part's own relationships; null when it is not there.
    auto target = [&](std::string_view id) -> const Relationship* {
        auto it = relationships.find(std::string(id));
        return it == relationships.end() ? nullptr : &it->second;
    };
    for (const auto& anchor : root->children) {
        // Other children of the root, such as absoluteAnchor, are passed over.
        if (anchor->name != "twoCellAnchor" && anchor->name != "oneCellAnchor") continue;
        if (const XmlNode* pic = anchor->child("pic")) {
            Picture picture;
            if (const XmlNode* props = pic->descendant("cNvPr")) {
                // The writer keeps a picture's name in its description.
                picture.name = std::string(props->has_attr("descr") && !props->attr("descr").empty()
                                               ? props->attr("descr")
                                               : props->attr("name"));
            }
            const XmlNode* blip = pic->descendant("blip");
            const Relationship* image = blip ? target(blip->attr("embed")) : nullptr;
            if (!image) continue;
            std::string bytes = package.bytes(image->target);
            picture.data.assign(bytes.begin(), bytes.end());
            // The kind of image is taken from the bytes themselves, not from the part's name.
            auto info = image_info(picture.data);
            if (!info) continue;  // an image kind this layer does not handle
            picture.image_type = info->type;
            picture.anchor = read_anchor(*anchor, sheet);
            sheet.add_picture(std::move(picture));
        } else if (const XmlNode* frame = anchor->child("graphicFrame")) {
            const XmlNode* chart_ref = frame->descendant("chart");
            const Relationship* part = chart_ref ? target(chart_ref->attr("id")) : nullptr;
            if (!part) continue;
            // An error raised here ends the reading, and the objects added before it stay on the
            // sheet.
            Chart chart = read_chart(*package.xml(part->target), sheet.workbook());
            chart.anchor = read_anchor(*anchor, sheet);
            // Charts are added in the order of the drawing, which decides the "Chart n" names that
            // delete_shape uses.
            sheet.charts().push_back(std::move(chart));
        }
    }
}

}  // namespace sheets
