#pragma once
// The rule that sets the folder-sync button's state and caption; the first matching line wins:
//   1. less free space on the target than the report folder needs: "剩余空间不足", disabled;
//   2. the second test of the place: disabled, "请选择正确文件夹" (the watcher:
//   "请选择正确文件目录");
//   3. otherwise enabled, "文件夹同步" (the watcher: "开始同步").

#include <string_view>

namespace zsync {

enum class RulePlace {
    kOpening,       // second test: no report folder size or no target free space
    kReportPicker,  // no report folder size
    kTargetPicker,  // no target free space, or no report folder at all
    kWatcher,       // no report folder size; its own captions
};

struct ButtonVerdict {
    bool enabled = false;
    std::string_view caption;
    bool operator==(const ButtonVerdict&) const = default;
};

ButtonVerdict sync_button_rule(RulePlace place, double source_size_mb, double target_free_mb,
                               bool report_folder_exists);

}  // namespace zsync
