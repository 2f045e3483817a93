/*
 * Turns a failed workbook build into operator text. The overload for std::exception brings any
 * error into WorkbookError form and passes it to the other overload, which picks the wording by
 * stage.
 */
#include "reports/workbook_failure.h"

namespace reports {

namespace {

constexpr const char* kNotBuilt = "\n报告文件已保存，报表未生成！";

}  // namespace

WorkbookError::WorkbookError(WorkbookStage stage, int number, const std::string& cause)
    : std::runtime_error(cause), stage_(stage), number_(number) {}

std::string workbook_failure_message(const WorkbookError& error, const std::string& template_name,
                                     const std::string& workbook_path) {
    switch (error.stage()) {
        case WorkbookStage::OpenTemplate:
            return "报告模板无法打开：" + template_name + kNotBuilt;
        case WorkbookStage::Save:
            return "无法写入报表文件：" + workbook_path + kNotBuilt;
        case WorkbookStage::Build:
            break;
    }
    // Number 9 gives "报表生成出错，错误码 9：" and then the cause; number 0 leaves the code out.
    std::string text = "报表生成出错";
    if (error.number() != 0) text += "，错误码 " + std::to_string(error.number());
    return text + "：" + error.what() + kNotBuilt;
}

std::string workbook_failure_message(const std::exception& error, const std::string& template_name,
                                     const std::string& workbook_path) {
    // The pointer form of dynamic_cast yields null for other exception types instead of throwing.
    // The call below cannot recurse, because its argument is a WorkbookError and so selects the
    // first overload.
    const auto* staged = dynamic_cast<const WorkbookError*>(&error);
    return workbook_failure_message(
        staged != nullptr ? *staged : WorkbookError(WorkbookStage::Build, 0, error.what()),
        template_name, workbook_path);
}

}  // namespace reports
