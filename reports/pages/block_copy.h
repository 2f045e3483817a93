#pragma once
// Block copies onto any sheet of the workbook (the summary sheet and the PT report as well as
// the report sheet), and the progress step the pages may take.

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "reports/ct_workbook_pages.h"

namespace reports {

// A progress step of the build (8, 9, 12, 16 ...); the caller shows it.
using ProgressStep = std::function<void(int step)>;

inline constexpr int kModelPOnly = 5;
inline constexpr int kModelMOnly = 6;

// Copies the library block (as the program passes it, "A400:Y413") to the sheet, its top-left
// corner on `destination` ("a1"), with the heights the template gives its rows; a block or
// sheet the template lacks is a sheets::Error.
void copy_library_block(sheets::Workbook& book, std::string_view block, sheets::Worksheet& to,
                        std::string_view destination);

// Whether the text is one of the list (exact, case-sensitive), as the pages compare class texts.
inline bool is_one_of(std::string_view text, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

// Sets the row cursor to a fixed row of a page.
inline void set_report_row(CtWorkbookBuild& build, int row) {
    build.report_row = static_cast<std::int16_t>(row);
}

}  // namespace reports
