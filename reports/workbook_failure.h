#pragma once
// A workbook build that failed, CT or PT alike: the stage that failed and the error behind it,
// and what the operator is told about it, in the program's own words and with the paths as
// the operator knows them (the drive-letter path of the workbook, the template's name), never
// a library's message or a path of the host.

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "vb/error.h"

namespace reports {

// The report template beside the program; only read.
inline constexpr const char* kTemplateFile = "tmp.xlsx";

enum class WorkbookStage { OpenTemplate, Build, Save };

// Where the build failed, and the run-time error behind it (its number, 0 for a failure that is
// not a run-time error, and its text).
class WorkbookError : public std::runtime_error {
  public:
    WorkbookError(WorkbookStage stage, int number, const std::string& cause);
    WorkbookStage stage() const { return stage_; }
    int number() const { return number_; }

  private:
    WorkbookStage stage_;
    int number_;
};

// Runs one stage of a build; whatever it raises comes back as the build's error of that stage.
template <class Stage>
auto in_stage(WorkbookStage stage, Stage&& run) {
    try {
        return std::forward<Stage>(run)();
    } catch (const vb::RuntimeError& error) {
        throw WorkbookError(stage, error.number(), error.what());
    } catch (const std::exception& error) {
        throw WorkbookError(stage, 0, error.what());
    }
}

// What the operator is told about a failed build: the template that cannot be opened, the
// workbook that cannot be written, or the error of the build in between; each with the note
// that the report file of the save is kept.
std::string workbook_failure_message(const WorkbookError& error, const std::string& template_name,
                                     const std::string& workbook_path);

// The same for whatever a build raised: an error that names no stage counts as one of the build.
std::string workbook_failure_message(const std::exception& error, const std::string& template_name,
                                     const std::string& workbook_path);

}  // namespace reports
