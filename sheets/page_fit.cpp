#include "sheets/page_fit.h"

#include <algorithm>

#include "sheets/worksheet.h"

namespace sheets {
namespace {

constexpr int kA4Paper = 9;
constexpr double kPointsPerInch = 72;
// The applications round row heights to units of their own: a page that fits to the point
// could still push its last row onto a page of its own.
constexpr double kRoundingReserve = 1.01;

// The lowest edge of anything on the sheet: its last cell that holds or shows something, the
// last row of a merged area, the bottom of a chart or picture.
double used_bottom(const Worksheet& sheet) {
    int last_row = 0;
    for (const auto& [row, cells] : sheet.rows()) {
        for (const auto& [col, cell] : cells) {
            if (!cell.blank()) last_row = std::max(last_row, row);
        }
    }
    for (const RangeAddress& m : sheet.merges()) last_row = std::max(last_row, m.last_row);
    double bottom = sheet.row_top(last_row + 1);
    for (const Chart& c : sheet.charts()) bottom = std::max(bottom, sheet.top_of(c.anchor.to));
    for (const Picture& p : sheet.pictures()) bottom = std::max(bottom, sheet.top_of(p.anchor.to));
    return bottom;
}

}  // namespace

double page_margin_for_tallest_page(const Worksheet& sheet) {
    const double bottom = used_bottom(sheet);
    double tallest = 0;
    double top = sheet.row_top(1);
    for (int row : sheet.page_setup().breaks_after) {
        const double end = sheet.row_top(row + 1);
        if (end >= bottom) break;
        tallest = std::max(tallest, end - top);
        top = end;
    }
    tallest = std::max(tallest, bottom - top);
    const double margin = (kA4Height - tallest * kRoundingReserve) / 2 / kPointsPerInch;
    return std::clamp(margin, kLeastTopBottomMargin, kDefaultTopBottomMargin);
}

void fit_pages_to_a4(Worksheet& sheet) {
    PageSetup setup = sheet.page_setup();
    setup.paper = kA4Paper;
    setup.fit_to_width = true;
    setup.fit_to_height = 0;
    setup.top_bottom_margin = page_margin_for_tallest_page(sheet);
    sheet.set_page_setup(setup);
}

void fit_sheet_to_one_a4_page(Worksheet& sheet) {
    PageSetup setup = sheet.page_setup();
    setup.paper = kA4Paper;
    setup.fit_to_width = true;
    setup.fit_to_height = 1;
    setup.top_bottom_margin = kDefaultTopBottomMargin;
    setup.breaks_after.clear();
    sheet.set_page_setup(setup);
}

}  // namespace sheets
