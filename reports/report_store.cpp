/*
 * Saves a report in two steps: make_day_folder prepares the folder, then write_report looks for a
 * free file name in it. Both hand back a fault together with the path concerned, and the message
 * functions turn that pair into operator text. The caller must check the folder result first,
 * since on a fault its folder field names the level that failed.
 */
#include "reports/report_store.h"

#include <system_error>

#include "platform/fs.h"

namespace reports {
namespace {

namespace files = platform::files;

bool make_folder_level(const std::string& folder) {
    if (files::folder_exists(folder)) return true;
    // A new folder counts as made only when a second look finds it there.
    return !files::create_folder(folder) && files::folder_exists(folder);
}

}  // namespace

FolderResult make_day_folder(std::string_view root, std::string_view level, std::string_view day) {
    // This check comes before anything is created, so a missing root leaves nothing behind.
    if (!files::folder_exists(root)) return {SaveFault::MissingRoot, std::string(root)};
    const std::string level_folder = std::string(root) + "\\" + std::string(level);
    if (!make_folder_level(level_folder)) return {SaveFault::FolderNotMade, level_folder};
    const std::string folder = level_folder + "\\" + std::string(day);
    if (!make_folder_level(folder)) return {SaveFault::FolderNotMade, folder};
    return {SaveFault::None, folder};
}

WrittenReport write_report(std::string_view folder,
                           const std::function<std::string(std::string_view)>& file_name,
                           std::string_view bytes, std::string_view first_text,
                           std::int64_t first_number, std::int64_t last_number) {
    std::string counter_text(first_text);
    std::string path;
    // With first_text "" and first_number 0, the names tried carry "", "1", "2" and so on. With
    // "007" and 7, the first name keeps its zeros and the next carries "8".
    for (std::int64_t number = first_number; number <= last_number;) {
        path = std::string(folder) + "\\" + file_name(counter_text);
        const std::error_code ec = files::write_new_file(path, bytes);
        if (!ec) return {SaveFault::None, path, number, counter_text};
        // Only a taken name moves the search on; any other error ends it at once, since a new
        // number would not cure a full disk.
        if (ec != std::errc::file_exists)
            return {SaveFault::FileNotWritten, path, number, counter_text};
        // A name without a number ("CT_x_.zem") counts 0: its follower is "1".
        ++number;
        counter_text = std::to_string(number);
    }
    // Here path is the last name tried, while counter_text has already moved one past last_number.
    return {SaveFault::NoFreeName, path, last_number, counter_text};
}

std::string fault_message(SaveFault fault, std::string_view path) {
    const std::string where(path);
    switch (fault) {
        case SaveFault::None:
            return "";
        case SaveFault::MissingRoot:
            return "报告目录不存在：" + where + "\n报告未保存！";
        case SaveFault::FolderNotMade:
            return "无法创建文件夹：" + where + "\n报告未保存！";
        case SaveFault::FileNotWritten:
            return "无法写入报告文件：" + where + "\n报告未保存！";
        case SaveFault::NoFreeName:
            return "报告编号已用尽：" + where + "\n报告未保存！";
    }
    return "";
}

std::string workbook_fault_message(SaveFault fault, std::string_view path) {
    if (fault == SaveFault::None) return "";
    // Every fault other than MissingRoot gets the folder wording, so this suits only results of
    // make_day_folder.
    const std::string reason =
        fault == SaveFault::MissingRoot ? "报告目录不存在：" : "无法创建文件夹：";
    return reason + std::string(path) + "\n报告文件已保存，报表未生成！";
}

}  // namespace reports
