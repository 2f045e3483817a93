#pragma once
// Putting a report file on disk: the day folders, and the file itself under the first free
// counter. A report is never merged into or written over another file; what fails is told
// back, never passed over.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace reports {

enum class SaveFault {
    None,
    MissingRoot,     // the report root of the installation is not there
    FolderNotMade,   // the level folder or the day folder could not be made
    FileNotWritten,  // the file could not be written (full disk, read-only folder ...)
    NoFreeName,      // every counter up to the highest one is taken
};

struct FolderResult {
    SaveFault fault = SaveFault::None;
    std::string folder;  // the day folder, or the folder that failed
};

// root\level\day, made as needed one level at a time; the root itself is never made.
FolderResult make_day_folder(std::string_view root, std::string_view level, std::string_view day);

struct WrittenReport {
    SaveFault fault = SaveFault::None;
    std::string path;          // the file written, or the one that failed
    std::int64_t counter = 0;  // the counter in the name of the file written
    std::string counter_text;  // as it stands in the name ("" for a first report)
};

// Writes `bytes` into `folder` as file_name(counter text). The first name tried carries
// `first_text` (the counter as read, possibly ""), which counts `first_number`; while a name is
// taken, the next numbers follow up to `last_number`.
WrittenReport write_report(std::string_view folder,
                           const std::function<std::string(std::string_view)>& file_name,
                           std::string_view bytes, std::string_view first_text,
                           std::int64_t first_number, std::int64_t last_number);

// What the operator is told when a save fails ("" for SaveFault::None).
std::string fault_message(SaveFault fault, std::string_view path);
// ... when the report file was saved but the workbook's folder could not be made.
std::string workbook_fault_message(SaveFault fault, std::string_view path);

}  // namespace reports
