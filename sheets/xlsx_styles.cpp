/*
 * Translates a style part into formats of the workbook. Number formats, fonts, fills and borders
 * are read first, because a cell style only points to them; read_cell_styles then puts the pieces
 * together, hands each format to the book, and returns the indices in file order. The small
 * parsers for numbers and colours answer bad text with a fallback or nullopt, and a reference past
 * a list's end gives a default piece.
 */
#include "sheets/xlsx_styles.h"

#include <charconv>
#include <map>
#include <string>

#include "sheets/palette.h"
#include "sheets/workbook.h"
#include "sheets/xml_tree.h"

namespace sheets {
namespace {

const std::map<int, std::string>& builtin_number_formats() {
    static const std::map<int, std::string> formats = {
        {0, "General"},
        {1, "0"},
        {2, "0.00"},
        {3, "#,##0"},
        {4, "#,##0.00"},
        {9, "0%"},
        {10, "0.00%"},
        {11, "0.00E+00"},
        {12, "# ?/?"},
        {13,
         "# ?"
         "?/?"
         "?"},
        {14, "m/d/yyyy"},
        {15, "d-mmm-yy"},
        {16, "d-mmm"},
        {17, "mmm-yy"},
        {18, "h:mm AM/PM"},
        {19, "h:mm:ss AM/PM"},
        {20, "h:mm"},
        {21, "h:mm:ss"},
        {22, "m/d/yyyy h:mm"},
        {37, "#,##0 ;(#,##0)"},
        {38, "#,##0 ;[Red](#,##0)"},
        {39, "#,##0.00;(#,##0.00)"},
        {40, "#,##0.00;[Red](#,##0.00)"},
        {45, "mm:ss"},
        {46, "[h]:mm:ss"},
        {47, "mmss.0"},
        {48, "##0.0E+0"},
        {49, "@"},
    };
    return formats;
}

bool flag(const XmlNode* node) {
    if (!node) return false;
    // The element alone, without a val, already switches the property on.
    std::string_view v = node->attr("val");
    return !(v == "0" || v == "false");
}

BorderStyle border_style(std::string_view s) {
    if (s == "thin") return BorderStyle::Thin;
    if (s == "medium") return BorderStyle::Medium;
    // Several dash patterns share one style here, so weight and dots are lost: mediumDashed
    // becomes a plain Dashed.
    if (s == "dashed" || s == "mediumDashed" || s == "dashDot" || s == "mediumDashDot" ||
        s == "dashDotDot" || s == "mediumDashDotDot" || s == "slantDashDot") {
        return BorderStyle::Dashed;
    }
    if (s == "dotted") return BorderStyle::Dotted;
    if (s == "thick") return BorderStyle::Thick;
    if (s == "double") return BorderStyle::Double;
    if (s == "hair") return BorderStyle::Hair;
    return BorderStyle::None;
}

HAlign horizontal(std::string_view s) {
    if (s == "left") return HAlign::Left;
    if (s == "center") return HAlign::Center;
    if (s == "right") return HAlign::Right;
    if (s == "fill") return HAlign::Fill;
    if (s == "justify") return HAlign::Justify;
    if (s == "centerContinuous") return HAlign::CenterAcross;
    return HAlign::General;
}

Border read_border(const XmlNode* side) {
    Border b;
    if (!side) return b;
    b.style = border_style(side->attr("style"));
    if (b.style != BorderStyle::None) b.color = read_color(side->child("color"));
    return b;
}

// Items keep their file order, as cell styles refer to them by position; a missing list gives an
// empty one.
template <typename T, typename Read>
std::vector<T> read_list(const XmlNode& styles, std::string_view list, std::string_view item,
                         Read read) {
    std::vector<T> items;
    if (const XmlNode* node = styles.child(list)) {
        for (const XmlNode* i : node->children_named(item)) items.push_back(read(*i));
    }
    return items;
}

template <typename T>
const T& pick(const std::vector<T>& items, std::string_view index, const T& fallback) {
    // An absent index means the first item. The result refers to an item or to the fallback
    // itself, so both must outlive its use.
    size_t i = static_cast<size_t>(number_attr(index, 0));
    return i < items.size() ? items[i] : fallback;
}

}  // namespace

double number_attr(std::string_view text, double fallback) {
    double value = fallback;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number: "12px" parses as 12 but leaves a rest, so the fallback is
    // returned. Empty text is an error of from_chars and ends the same way.
    if (ec != std::errc() || end != text.data() + text.size()) return fallback;
    return value;
}

std::optional<Rgb> read_color_value(std::string_view hex) {
    if (hex.size() == 8) hex.remove_prefix(2);  // alpha
    if (hex.size() != 6) return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    // A stray character stops the parse early, so "12G456" is refused instead of becoming 0x12.
    if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    return value;
}

std::optional<Rgb> read_color(const XmlNode* color) {
    if (!color) return std::nullopt;
    std::string_view rgb = color->attr("rgb");
    // A present rgb settles the matter: damaged text gives nullopt and indexed is not tried.
    if (!rgb.empty()) return read_color_value(rgb);
    std::string_view indexed = color->attr("indexed");
    if (!indexed.empty()) {
        int i = static_cast<int>(number_attr(indexed, -1));
        if (i >= 0 && i < 8) return color_index_rgb(i + 1);  // the first eight repeat colours 1-8
        // Index 8 gives colour 1, just as 0 does, and the last accepted index, 8 + kPaletteSize -
        // 1, gives colour kPaletteSize.
        if (i >= 8 && i < 8 + kPaletteSize) return color_index_rgb(i - 7);
    }
    return std::nullopt;
}

std::vector<int> read_cell_styles(const XmlNode& styles, Workbook& book) {
    std::map<int, std::string> number_formats = builtin_number_formats();
    if (const XmlNode* list = styles.child("numFmts")) {
        for (const XmlNode* f : list->children_named("numFmt")) {
            // A format declared in the file replaces the built-in one of the same id, which is why
            // this works on a copy of the table.
            number_formats[static_cast<int>(number_attr(f->attr("numFmtId"), -1))] =
                std::string(f->attr("formatCode"));
        }
    }
    auto fonts = read_list<Font>(styles, "fonts", "font", [](const XmlNode& f) {
        Font font;
        if (const XmlNode* n = f.child("name")) font.name = std::string(n->attr("val"));
        if (const XmlNode* s = f.child("sz")) font.size = number_attr(s->attr("val"), 11);
        font.bold = flag(f.child("b"));
        font.italic = flag(f.child("i"));
        if (const XmlNode* u = f.child("u")) font.underline = u->attr("val") != "none";
        font.color = read_color(f.child("color"));
        return font;
    });
    auto fills = read_list<std::optional<Rgb>>(styles, "fills", "fill", [](const XmlNode& f) {
        const XmlNode* pattern = f.child("patternFill");
        std::optional<Rgb> fill;
        // Only solid patterns count as a fill; their colour is the foreground one, and the
        // background serves if that is missing or cannot be read.
        if (pattern && pattern->attr("patternType") == "solid") {
            fill = read_color(pattern->child("fgColor"));
            if (!fill) fill = read_color(pattern->child("bgColor"));
        }
        return fill;
    });
    struct Borders {
        Border left, right, top, bottom;
    };
    auto borders = read_list<Borders>(styles, "borders", "border", [](const XmlNode& b) {
        return Borders{read_border(b.child("left")), read_border(b.child("right")),
                       read_border(b.child("top")), read_border(b.child("bottom"))};
    });
    // Named locals, not temporaries, since pick() may return a reference to them.
    const Font default_font;
    const std::optional<Rgb> no_fill;
    const Borders no_borders;

    std::vector<int> styles_to_formats;
    if (const XmlNode* xfs = styles.child("cellXfs")) {
        for (const XmlNode* xf : xfs->children_named("xf")) {
            CellFormat format;
            auto number =
                number_formats.find(static_cast<int>(number_attr(xf->attr("numFmtId"), 0)));
            // An unknown id leaves the number format that CellFormat starts with.
            if (number != number_formats.end()) format.number_format = number->second;
            format.font = pick(fonts, xf->attr("fontId"), default_font);
            format.fill = pick(fills, xf->attr("fillId"), no_fill);
            const Borders& b = pick(borders, xf->attr("borderId"), no_borders);
            format.left = b.left, format.right = b.right, format.top = b.top,
            format.bottom = b.bottom;
            if (const XmlNode* a = xf->child("alignment")) {
                format.horizontal = horizontal(a->attr("horizontal"));
                std::string_view v = a->attr("vertical");
                format.vertical = v == "center" ? VAlign::Center
                                  : v == "top"  ? VAlign::Top
                                                : VAlign::Bottom;
                std::string_view wrap = a->attr("wrapText");
                format.wrap = wrap == "1" || wrap == "true";
            }
            // Pushed for every xf, even if the book should return an index it gave before, because
            // a cell's "s" is the position in this list.
            styles_to_formats.push_back(book.intern(format));
        }
    }
    return styles_to_formats;
}

}  // namespace sheets
