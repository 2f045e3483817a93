#pragma once
// The report folder tree and the report file names.
//
//   D:\CT报告\Zem_Files\<yyyy-mm-dd>\CT_<name>_<counter>.zem
//   D:\CT报告\Excel_Files\<yyyy-mm-dd>\...
//   D:\PT报告\Zem_Files\<yyyy-mm-dd>\PT__<name>_<counter>.zem
//
// The roots come with the installation and are never created; the level below them and the
// day folder are made when missing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace reports {

inline constexpr std::string_view kCtRoot = "D:\\CT报告";
inline constexpr std::string_view kPtRoot = "D:\\PT报告";
inline constexpr std::string_view kReportFiles = "Zem_Files";
inline constexpr std::string_view kWorkbookFiles = "Excel_Files";

// "yyyy-mm-dd".
std::string day_text(const platform::LocalDateTime& when);

// root\level\day
std::string day_folder(std::string_view root, std::string_view level, std::string_view day);

// The operator's name as a part of a file name: the characters a file name may not hold
// (/ \ : * ? " < > | and control characters) are left out, so the file stays in its day folder.
std::string file_name_part(std::string_view name);

std::string ct_report_file_name(std::string_view name, std::string_view counter);
std::string pt_report_file_name(std::string_view name, std::string_view counter);
// The CT workbook of a report: CT_<name>_<counter>.xlsx, the counter of the report file.
std::string ct_workbook_file_name(std::string_view name, std::string_view counter);
// The PT workbook: PT__<name>_<counter>.xlsx, the counter of the report file.
std::string pt_workbook_file_name(std::string_view name, std::string_view counter);

// The CT counter as stored: "" (never stored) counts 0; otherwise a whole number of at most
// nine digits, blanks around it allowed. nullopt for anything else.
std::optional<std::int64_t> ct_counter_number(std::string_view text);

// The PT counter as stored: "" counts 0; otherwise a whole number 0 .. 32767. nullopt for
// anything else (the PT counter is a 16-bit number).
std::optional<std::int16_t> pt_counter_number(std::string_view text);

inline constexpr std::int64_t kCtCounterMax = 999'999'999;
// Where the CT numbering goes on from when the stored counter is no number: the counter the
// first report leaves.
inline constexpr std::string_view kCtCounterRestart = "1";
inline constexpr std::int64_t kPtCounterMax = 32767;

}  // namespace reports
