#include "sync/sync_button_rule.h"

namespace zsync {

ButtonVerdict sync_button_rule(RulePlace place, double source_size_mb, double target_free_mb,
                               bool report_folder_exists) {
    if (target_free_mb < source_size_mb) return {false, "剩余空间不足"};
    bool wrong = false;
    switch (place) {
        case RulePlace::kOpening:
            wrong = source_size_mb == 0 || target_free_mb == 0;
            break;
        case RulePlace::kReportPicker:
        case RulePlace::kWatcher:
            wrong = source_size_mb == 0;
            break;
        case RulePlace::kTargetPicker:
            // With no report folder there is nothing to copy, whatever the space.
            wrong = target_free_mb == 0 || !report_folder_exists;
            break;
    }
    if (place == RulePlace::kWatcher) {
        return wrong ? ButtonVerdict{false, "请选择正确文件目录"} : ButtonVerdict{true, "开始同步"};
    }
    return wrong ? ButtonVerdict{false, "请选择正确文件夹"} : ButtonVerdict{true, "文件夹同步"};
}

}  // namespace zsync
