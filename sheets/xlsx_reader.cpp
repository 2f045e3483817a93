/*
 * Builds a Workbook from a package in an order the steps depend on. open_xlsx first loads shared
 * strings and cell formats, as cells refer to both by index, then adds the worksheets to the book,
 * and only then fills them through one SheetReader. The reader queues the sheets' drawings and
 * works through the queue after the last sheet. Visibility and the active sheet follow at the end.
 * Damage that cannot be skipped goes to fail(), while many odd attribute values just fall back to
 * a default.
 */
#include "sheets/xlsx_reader.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "sheets/error.h"
#include "sheets/formula.h"
#include "sheets/workbook.h"
#include "sheets/xlsx_drawing_reader.h"
#include "sheets/xlsx_package.h"
#include "sheets/xlsx_styles.h"
#include "sheets/xlsx_writer.h"

namespace sheets {
namespace {

// The position in the result is the index that cells use, so an empty item still adds an empty
// string. No root gives an empty list.
std::vector<std::string> read_shared_strings(const XmlNode* root) {
    std::vector<std::string> strings;
    if (!root) return strings;
    for (const XmlNode* si : root->children_named("si")) {
        // Plain or rich text: the runs' texts, without the phonetic hints.
        std::string text;
        if (const XmlNode* t = si->child("t")) text = t->text;
        for (const XmlNode* r : si->children_named("r")) {
            if (const XmlNode* t = r->child("t")) text += t->text;
        }
        strings.push_back(std::move(text));
    }
    return strings;
}

// Column width as stored (with the cell padding) back to characters.
double stored_width_to_characters(double stored) {
    // Widths are taken as 7 pixels a character, with 5 pixels of padding. A stored 9.14 gives
    // floor(64.48) = 64 pixels, and (64 - 5) / 7 is about 8.43 characters. Below 12 pixels the
    // scale is plain pixels / 12, so 6 pixels give 0.5; both formulas meet at 12 pixels, which is
    // 1 character.
    double pixels = std::floor(stored * 7 + 0.5);
    return pixels >= 12 ? (pixels - 5) / 7 : pixels / 12;
}

// The text has no leading "="; the origin is the defining cell, from which the offsets of the
// other cells are counted.
struct SharedFormula {
    CellAddress origin;
    std::string text;
};

// Holds references to the package, strings and styles, so these must outlive it. Call read() for
// the sheets first and read_drawings() once after them.
class SheetReader {
  public:
    SheetReader(const XlsxPackage& package, const std::vector<std::string>& strings,
                const std::vector<int>& styles)
        : package_(package), strings_(strings), styles_(styles) {}

    void read(const std::string& part, Worksheet& sheet) {
        auto root = package_.xml(part);
        // The default height comes before the rows, since read_row compares each row's height with
        // it.
        if (const XmlNode* format = root->child("sheetFormatPr")) {
            double height = number_attr(format->attr("defaultRowHeight"), kDefaultRowHeight);
            if (height > 0 && height <= 409) default_row_height_ = height;
        }
        read_columns(root->child("cols"), sheet);
        if (const XmlNode* data = root->child("sheetData")) {
            for (const XmlNode* row : data->children_named("row")) read_row(*row, sheet);
        }
        if (const XmlNode* merges = root->child("mergeCells")) {
            for (const XmlNode* m : merges->children_named("mergeCell")) {
                if (auto area = parse_range(m->attr("ref"))) sheet.merge(*area);
            }
        }
        if (const XmlNode* selection = root->descendant("selection")) {
            std::string_view sqref = selection->attr("sqref");
            // A selection of several areas is a list split by spaces; only the first is taken, so
            // "A1:B2 D4" selects A1:B2.
            if (auto area = parse_range(sqref.substr(0, sqref.find(' '))))
                sheet.set_selection(*area);
        }
        PageSetup setup;
        if (const XmlNode* page = root->child("pageSetup")) {
            setup.paper = static_cast<int>(number_attr(page->attr("paperSize"), 0));
            const XmlNode* properties = root->child("sheetPr");
            const XmlNode* fit = properties ? properties->child("pageSetUpPr") : nullptr;
            // Fitting needs the sheet's fitToPage switch as well as a fitToWidth other than "0"; a
            // missing fitToWidth counts as fitting.
            setup.fit_to_width =
                fit && fit->attr("fitToPage") == "1" && page->attr("fitToWidth") != "0";
            if (setup.fit_to_width)
                setup.fit_to_height = static_cast<int>(number_attr(page->attr("fitToHeight"), 1));
        }
        if (const XmlNode* margins = root->child("pageMargins"))
            setup.top_bottom_margin = number_attr(margins->attr("top"), setup.top_bottom_margin);
        if (const XmlNode* breaks = root->child("rowBreaks")) {
            for (const XmlNode* brk : breaks->children_named("brk")) {
                const int row = static_cast<int>(number_attr(brk->attr("id"), 0));
                // The id is the row above the break, so 0 and the sheet's last row, which have no
                // row on one side, are left out.
                if (row > 0 && row < kMaxRows) setup.breaks_after.insert(row);
            }
        }
        sheet.set_page_setup(setup);
        if (const XmlNode* drawing = root->child("drawing")) {
            auto relationships = package_.relationships(part);
            auto it = relationships.find(std::string(drawing->attr("id")));
            // The sheet's address is kept until read_drawings(), so the sheet must not move or be
            // removed before then.
            if (it != relationships.end()) drawings_.push_back({it->second.target, &sheet});
        }
    }

    // Drawings last: their charts may refer to any sheet.
    void read_drawings() {
        for (auto& [part, sheet] : drawings_) read_drawing(package_, part, *sheet);
    }

  private:
    void read_columns(const XmlNode* cols, Worksheet& sheet) {
        if (!cols) return;
        for (const XmlNode* col : cols->children_named("col")) {
            int first = static_cast<int>(number_attr(col->attr("min"), 0));
            int last = static_cast<int>(number_attr(col->attr("max"), 0));
            if (first < 1 || last < first || last > kMaxColumns || !col->has_attr("width"))
                continue;
            double width = std::clamp(
                stored_width_to_characters(number_attr(col->attr("width"), 0)), 0.0, 255.0);
            if (last == kMaxColumns && last - first > 1000) {
                // A run to the sheet's end is its default width; earlier columns keep theirs.
                std::map<int, double> before(sheet.column_widths().begin(),
                                             sheet.column_widths().lower_bound(first));
                // The old default has to be saved before set_all_column_widths replaces it. For a
                // run from column 5, columns 1 to 4 get back their own width, or this one if they
                // had none.
                double old_default = sheet.default_column_width();
                sheet.set_all_column_widths(width);
                for (auto [c, w] : before) sheet.set_column_width(c, c, w);
                for (int c = 1; c < first; ++c) {
                    if (!before.count(c)) sheet.set_column_width(c, c, old_default);
                }
            } else {
                sheet.set_column_width(first, last, width);
            }
        }
    }

    void read_row(const XmlNode& row, Worksheet& sheet) {
        int r = row.has_attr("r") ? static_cast<int>(number_attr(row.attr("r"), 0)) : last_row_ + 1;
        if (r < 1 || r > kMaxRows) fail("a row number out of range in the workbook");
        last_row_ = r;
        double height = number_attr(row.attr("ht"), default_row_height_);
        // A missing ht reads as the default height, so such a row gets no entry unless it is
        // marked as custom.
        if (row.attr("customHeight") == "1" || height != default_row_height_) {
            sheet.set_row_height(r, std::clamp(height, 0.0, 409.0));
        }
        int col = 0;
        for (const XmlNode* c : row.children_named("c")) {
            // A cell without an address takes the column after the previous cell: after C5 comes
            // column 4, and a first cell gets column 1.
            CellAddress at{r, col + 1};
            if (c->has_attr("r")) {
                auto address = parse_range(c->attr("r"));
                if (!address) fail("a damaged cell address in the workbook");
                at = address->top_left();
            }
            col = at.col;
            read_cell(*c, at, sheet);
        }
    }

    void read_cell(const XmlNode& c, CellAddress at, Worksheet& sheet) {
        Cell cell;
        size_t style = static_cast<size_t>(number_attr(c.attr("s"), 0));
        cell.format = style < styles_.size() ? styles_[style] : 0;
        std::string_view type = c.attr("t");
        const XmlNode* v = c.child("v");
        // The type decides how the value text is read. A type that needs a v but lacks one falls
        // through to the last branch, which then sets no value; text there that is not a number
        // becomes 0.
        if (type == "s" && v) {
            size_t index = static_cast<size_t>(number_attr(v->text, -1));
            if (index >= strings_.size()) fail("a cell refers to a missing shared string");
            cell.value = strings_[index];
        } else if (type == "inlineStr") {
            if (const XmlNode* is = c.child("is")) cell.value = is->all_text();
        } else if (type == "b" && v) {
            cell.value = v->text == "1";
        } else if ((type == "str" || type == "e") && v) {
            cell.value = v->text;
        } else if (v && !v->text.empty()) {
            cell.value = number_attr(v->text, 0);
        }
        if (const XmlNode* f = c.child("f")) {
            // The defining cell of a shared group carries text and index, the others only the
            // index. With "A2*2" defined in B2, cell B5 is 3 rows down and 0 columns across, so it
            // becomes "=A5*2". A cell met before its group's definition gets no formula but keeps
            // its stored value.
            if (f->attr("t") == "shared") {
                std::string index(f->attr("si"));
                if (!f->text.empty()) {
                    shared_[index] = {at, f->text};
                    cell.formula = "=" + f->text;
                } else if (auto it = shared_.find(index); it != shared_.end()) {
                    cell.formula =
                        "=" + move_references(it->second.text, at.row - it->second.origin.row,
                                              at.col - it->second.origin.col);
                }
            } else if (!f->text.empty()) {
                cell.formula = "=" + f->text;
            }
        }
        if (!cell.blank()) sheet.at(at) = std::move(cell);
    }

    const XlsxPackage& package_;
    const std::vector<std::string>& strings_;
    const std::vector<int>& styles_;
    double default_row_height_ = kDefaultRowHeight;
    int last_row_ = 0;
    std::map<std::string, SharedFormula> shared_;
    std::vector<std::pair<std::string, Worksheet*>> drawings_;
};

}  // namespace

std::unique_ptr<Workbook> open_xlsx(const std::string& path) {
    XlsxPackage package(path);
    const std::string workbook_part = "xl/workbook.xml";
    auto root = package.xml(workbook_part);
    auto relationships = package.relationships(workbook_part);
    // The usual paths serve when the relationships do not name these parts; a part that is absent
    // altogether just leaves its list empty.
    std::string strings_part = "xl/sharedStrings.xml", styles_part = "xl/styles.xml";
    for (const auto& [id, r] : relationships) {
        if (r.type == "sharedStrings") strings_part = r.target;
        if (r.type == "styles") styles_part = r.target;
    }
    auto book = std::make_unique<Workbook>();
    std::vector<std::string> strings;
    if (package.has(strings_part)) strings = read_shared_strings(package.xml(strings_part).get());
    std::vector<int> styles;
    if (package.has(styles_part)) styles = read_cell_styles(*package.xml(styles_part), *book);

    const XmlNode* sheets = root->child("sheets");
    if (!sheets || sheets->children_named("sheet").empty())
        fail("the workbook " + path + " has no sheets");
    // All worksheets are added before one is read. The pointers are held while more sheets join
    // the book, so add_sheet must leave earlier sheets where they are.
    std::vector<std::pair<Worksheet*, std::string>> parts;
    for (const XmlNode* s : sheets->children_named("sheet")) {
        auto r = relationships.find(std::string(s->attr("id")));
        if (r == relationships.end()) fail("the workbook " + path + " lacks a sheet's part");
        if (r->second.type != "worksheet") continue;  // chart sheets and others are not read
        Worksheet& sheet = book->add_sheet(std::string(s->attr("name")));
        parts.push_back({&sheet, r->second.target});
    }
    if (parts.empty()) fail("the workbook " + path + " has no worksheets");
    SheetReader reader(package, strings, styles);
    for (auto& [sheet, part] : parts) reader.read(part, *sheet);
    reader.read_drawings();

    // Visibility and the active sheet once all sheets are there.
    std::vector<const XmlNode*> entries = sheets->children_named("sheet");
    size_t active = 0;
    if (const XmlNode* view = root->descendant("workbookView")) {
        active = static_cast<size_t>(number_attr(view->attr("activeTab"), 0));
    }
    size_t index = 0;
    for (const XmlNode* s : entries) {
        Worksheet* sheet = book->find_sheet(s->attr("name"));
        if (!sheet) continue;
        std::string_view state = s->attr("state");
        if ((state == "hidden" || state == "veryHidden") && sheet->visible()) {
            // The last visible sheet is never hidden. If all three sheets of a book are marked
            // hidden, the count runs 3, 2, 1: the first two are hidden and the third stays.
            size_t shown = 0;
            for (size_t i = 0; i < book->sheet_count(); ++i) shown += book->sheet_at(i).visible();
            if (shown > 1) sheet->set_visible(false);
        }
        if (index++ == active && sheet->visible()) book->set_active(*sheet);
    }
    // The sheet goes only now because the reader may hold its address for a drawing, and the loop
    // above counts it among the tabs.
    if (Worksheet* values = book->find_sheet(kChartValuesSheet)) book->remove_sheet(*values);
    return book;
}

}  // namespace sheets
