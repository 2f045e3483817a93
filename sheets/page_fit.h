#pragma once
// Printing a sheet as pages of its own making on A4 portrait, every used column on the page:
// each application fits the columns to the page width by its own measure of them (their widths
// in points differ between applications), while the row heights, in points, are the same in
// all of them.

namespace sheets {

class Worksheet;

// A4 portrait in points.
inline constexpr double kA4Width = 595.28;
inline constexpr double kA4Height = 841.89;
// The spreadsheet's default top and bottom margin, and the least this program gives a page.
inline constexpr double kDefaultTopBottomMargin = 0.75;  // inch
inline constexpr double kLeastTopBottomMargin = 0.3;     // inch

// The top and bottom margin (inch) at which the tallest stretch of rows between two manual page
// breaks (or the whole sheet, without breaks) fits one A4 page at full size: the default, or
// less as far as needed, but not below the least margin.
double page_margin_for_tallest_page(const Worksheet& sheet);

// Every stretch of rows between two manual page breaks on a printed page of its own: A4, one
// page wide, as many pages tall as there are stretches, with page_margin_for_tallest_page (fitting
// to the width only ever shrinks a page, so a stretch that fits at full size fits).
void fit_pages_to_a4(Worksheet& sheet);

// The whole sheet on one A4 page, one page wide and one tall.
void fit_sheet_to_one_a4_page(Worksheet& sheet);

}  // namespace sheets
