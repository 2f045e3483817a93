/*
 * Turns requests for labels, fields and table rows into formatted, merged cells of one worksheet.
 * The field and table_row methods only work out columns and pass each piece to put, which applies
 * a look to the whole span and then writes a formula, a text or nothing. Data-sheet values arrive
 * there as formulas built by shown. The sheet reference is the only state an Author holds.
 */
#include "resources/template/template_author.h"

#include "sheets/range.h"

namespace report_template {
namespace {

constexpr const char* kFont = "宋体";
constexpr sheets::Rgb kHeadingFill = 0xDDEBF7;
constexpr sheets::Rgb kTableHeadFill = 0xF2F2F2;

// Sets the font, size and vertical centring common to the looks first; each case then states only
// its differences, so a new look needs no more than those.
sheets::CellFormat look_format(Look look) {
    sheets::CellFormat f;
    f.font.name = kFont;
    f.font.size = 10;
    f.vertical = sheets::VAlign::Center;
    const sheets::Border thin{sheets::BorderStyle::Thin, std::nullopt};
    switch (look) {
        case Look::Plain:
            break;
        case Look::Label:
            f.horizontal = sheets::HAlign::Left;
            break;
        case Look::Value:
            f.horizontal = sheets::HAlign::Left;
            f.bottom = {sheets::BorderStyle::Hair, std::nullopt};
            break;
        case Look::Title:
            f.font.size = 18;
            f.font.bold = true;
            f.horizontal = sheets::HAlign::Center;
            break;
        case Look::Heading:
            f.font.size = 11;
            f.font.bold = true;
            f.fill = kHeadingFill;
            f.horizontal = sheets::HAlign::Left;
            break;
        case Look::TableHead:
            f.font.bold = true;
            f.fill = kTableHeadFill;
            f.horizontal = sheets::HAlign::Center;
            f.left = f.right = f.top = f.bottom = thin;
            break;
        case Look::TableCell:
            f.horizontal = sheets::HAlign::Center;
            f.left = f.right = f.top = f.bottom = thin;
            break;
        case Look::Footer:
            f.font.size = 9;
            f.horizontal = sheets::HAlign::Left;
            f.top = thin;
            break;
        case Look::Note:
            f.font.size = 9;
            f.font.italic = true;
            f.horizontal = sheets::HAlign::Left;
            break;
    }
    return f;
}

int column(std::string_view letters) {
    return *sheets::column_number(letters);
}

}  // namespace

std::string shown(std::string_view cell) {
    // Only the top left cell counts: "C230" becomes =Sheet1!$C$230&"".
    auto at = sheets::range_or_fail(cell);
    return "=Sheet1!" + sheets::to_a1(at.top_left(), true) + "&\"\"";
}

void Author::put(int row, std::string_view col, std::string_view content, Look look, int span) {
    // The span includes the first column: "A" with span 6 covers columns 1 to 6, A to F.
    const int c = column(col);
    sheets::Range area = sheet_.range(sheets::RangeAddress{row, c, row, c + span - 1});
    const sheets::CellFormat format = look_format(look);
    // Replaces the format as a whole, so nothing of an earlier look remains on these cells.
    area.update_format([&](sheets::CellFormat& f) { f = format; });
    if (span > 1) area.merge();
    sheets::Range first = sheet_.cells(row, c);
    // A leading "=" alone decides between formula and text. Empty content writes neither and
    // leaves just the look, which is how the footer rows get their top border.
    if (!content.empty() && content.front() == '=') {
        first.set_formula(content);
    } else if (!content.empty()) {
        // Labels stay texts even where they look like numbers ("1%").
        sheet_.at({row, c}).value = std::string(content);
    }
}

void Author::field(int row, std::string_view col, std::string_view label, int label_span,
                   std::string_view data_cell, int value_span) {
    put(row, col, label, Look::Label, label_span);
    // The value starts in the column right after the label: "M" is 13, plus a label span of 6
    // gives 19, column S.
    std::string value_col = sheets::column_letters(column(col) + label_span);
    put(row, value_col, shown(data_cell), Look::Value, value_span);
}

void Author::table_row(int row, std::string_view first_col, int span,
                       const std::vector<std::string>& contents, Look look) {
    // Each entry moves on by the full span, so from "B" with span 3 the entries start at B, E, H
    // and so on.
    int c = column(first_col);
    for (const std::string& content : contents) {
        put(row, sheets::column_letters(c), content, look, span);
        c += span;
    }
}

// Applies no look, unlike put.
void Author::number(int row, std::string_view col, double value) {
    sheet_.cells(row, column(col)).set_value(value);
}

}  // namespace report_template
