#pragma once
// The pages of the CT report workbook: one function per stage of the build
// (reports/ct_workbook_build.h runs them in order, with the progress steps between them). Each
// works on the open template workbook through the build's cursor and reads only the values
// below, taken from the main window when the save began; none shows anything or catches
// anything: a refused spreadsheet call (sheets::Error) or a cursor overflow (vb::RuntimeError 6)
// ends the build.
//
// The operations the pages share (block copy, footer block, cursor arithmetic) are declared at
// the end of this header.

#include <cstdint>
#include <string>
#include <string_view>

namespace sheets {
class Workbook;
class Worksheet;
}  // namespace sheets

namespace reports {

// Names of the template's sheets while the build runs.
inline constexpr std::string_view kDataSheet = "Sheet1";
inline constexpr std::string_view kBlockLibrary = "Sheet2";
inline constexpr std::string_view kReportSheet = "Sheet3";
inline constexpr std::string_view kSummarySheet = "Sheet4";

// The width of every column of the finished report and summary sheets.
inline constexpr double kReportColumnWidth = 3;

// What the pages read of the main window.
struct CtWorkbookValues {
    // The settings record (ct_params).
    std::string ct_class;    // "?", "P", "M", "PR", "PX", "PXR", "TPY", "TPX", "TPZ", "TPS"
    std::string duty_cycle;  // "C-O" or "C-O-C-O"
    std::string standard;    // "61869-2", "60044-1" or "60044-6"
    // The class box (Combo10) and the accuracy box (Combo3) as they show; normally the class
    // box shows ct_class, but each decision keeps to its own source.
    std::string class_box;
    std::string accuracy_box;
    std::int16_t yjbm = 0;  // instrument model code
    std::int16_t uin = 0;   // last point of the excitation curve

    // The knee boxes (Text1, Text2) as they show: a number text, "无拐点" or " ".
    std::string knee_voltage;
    std::string knee_current;

    // Report content (ticked boxes on the report tab).
    bool excitation = false;          // Check6
    bool ratio = false;               // Check7
    bool winding_resistance = false;  // Check8
    bool burden = false;              // Check10
    bool polarity = false;            // Check12
    bool fast_ratio = false;          // Check14

    // The assessment line: made when `assessment` (Check17) is ticked; `assess_text` goes into
    // it, coloured by the overall verdict (TextBox73 element 11: "通过", "失败" or other).
    bool assessment = false;
    std::string assess_text;
    std::string verdict;
};

// The build's state that the pages share: the open template workbook and the row cursor of the
// sheet being assembled.
struct CtWorkbookBuild {
    sheets::Workbook& book;
    std::int16_t report_row = 0;
};

// ---- the pages, in the order the build runs them ----

// Report page 1 (rows 1 to 48 of the report sheet): header block, assessment line, class
// block, content blocks and the footer at row 47. The build then sets the cursor to 50.
void ct_report_page_1(CtWorkbookBuild& build, const CtWorkbookValues& values);

// The error page of a metering CT (ratio content, class box "M", an accuracy chosen). Returns
// whether it was made; when it was not, the build goes on with ct_error_page_other.
bool ct_error_page_class_m(CtWorkbookBuild& build, const CtWorkbookValues& values);

// The error page of every other CT with ratio content (with or without charts); nothing
// without ratio content.
void ct_error_page_other(CtWorkbookBuild& build, const CtWorkbookValues& values);

// The excitation page (block and chart), when it belongs in the report.
void ct_excitation_page(CtWorkbookBuild& build, const CtWorkbookValues& values);

// The 10 % and 5 % error-curve pages, when they belong in the report.
void ct_error_curve_pages(CtWorkbookBuild& build, const CtWorkbookValues& values);

// The summary sheet with its charts, its columns at their final width before the charts are
// sized by them; leaves the summary sheet active.
void ct_summary_sheet(CtWorkbookBuild& build, const CtWorkbookValues& values);

// The hidden full-length copy of the report sheet ("Report_extra") and, with excitation
// content, the report sheet cut after its excitation page. The build calls it only for the
// transient classes (ct_class "TPS", "TPX", "TPY", "TPZ"), after the data sheet and the block
// library were hidden and before the sheets get their final names.
void ct_transient_copy(CtWorkbookBuild& build, const CtWorkbookValues& values);

// ---- operations the pages share ----

// Copies a block of the block library ("A52:x53", "b97:x113") with its values, formulas,
// formats and merged areas to the report sheet, its top-left cell at `destination` ("a47").
void copy_block(CtWorkbookBuild& build, std::string_view block, std::string_view destination);
// The same at a row of the report sheet: to "a" & row, or "b" & row for a block that begins in
// column B. The cursor does not move.
void copy_block_at_row(CtWorkbookBuild& build, std::string_view block, int row);
// The footer block "A81:x82" at a fixed row, with a manual page break below it; the cursor
// does not move.
void footer_block(CtWorkbookBuild& build, int row);
// Moves the cursor by `rows` in 16-bit arithmetic: a result beyond the 16-bit range raises
// run-time error 6 (overflow) and leaves the cursor as it was.
void advance_report_row(CtWorkbookBuild& build, int rows);

// The template's sheets.
sheets::Worksheet& data_sheet(CtWorkbookBuild& build);
sheets::Worksheet& block_library(CtWorkbookBuild& build);
sheets::Worksheet& report_sheet(CtWorkbookBuild& build);
sheets::Worksheet& summary_sheet(CtWorkbookBuild& build);

}  // namespace reports
