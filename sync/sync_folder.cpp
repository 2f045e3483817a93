#include "sync/sync_folder.h"

#include <cstdio>

#include "platform/paths.h"
#include "platform/power_off.h"
#include "platform/runtime.h"
#include "platform/screen.h"
#include "sync/disk_scan.h"
#include "sync/embedded_resources.h"
#include "sync/sync_files.h"
#include "vb/format.h"

namespace zsync {

namespace {

constexpr int kTimerMs = 200;
constexpr const char* kCtRoot = "D:\\CT报告";
constexpr const char* kPtRoot = "D:\\PT报告";

bool is_drive_root(const std::string& path) {
    return (path.size() == 2 || (path.size() == 3 && path[2] == '\\')) && path[1] == ':';
}

// The picker's answer as the program names folders: a Windows-style path as it is, a host path
// through the drive map; empty when the folder lies on no drive the program reaches.
std::string picked_path(const std::optional<std::string>& answer) {
    if (!answer || answer->empty()) return {};
    const std::string& text = *answer;
    if (text.size() >= 2 && text[1] == ':') return text;
    return platform::drive_map().windows_path(text).value_or(std::string{});
}

// The folder the chooser answered, as the program names it; a folder on none of the set's
// drives cannot be taken, and the operator is told why rather than left with an empty box.
std::string taken_folder(const std::optional<std::string>& answer) {
    std::string path = picked_path(answer);
    if (path.empty() && answer && !answer->empty()) {
        platform::runtime().message_box("所选文件夹不在仪器的磁盘或U盘上，不能选用：\n" + *answer +
                                            "\n请在报告文件夹或U盘中选择。",
                                        platform::MsgButtons::OK, platform::MsgIcon::Information,
                                        "提示");
    }
    return path;
}

// The first few of `paths`, a line each after a colon, and how many more there are.
std::string named_paths(const std::vector<std::string>& paths) {
    constexpr std::size_t kNamed = 3;
    if (paths.empty()) return {};
    std::string text = ":";
    for (std::size_t i = 0; i < paths.size() && i < kNamed; ++i) text += "\r\n    " + paths[i];
    if (paths.size() > kNamed)
        text += "\r\n    另有 " + std::to_string(paths.size() - kNamed) + " 个";
    return text;
}

}  // namespace

std::string day_folder_name(const platform::LocalDateTime& day) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

std::string incomplete_sync_text(const SyncOutcome& outcome) {
    if (outcome.target_gone) {
        return "同步未完成: 目标文件夹已不存在,请检查移动磁盘\r\n已复制 " +
               std::to_string(outcome.files_copied) + " 个文件, " +
               std::to_string(outcome.files_not_copied) + " 个文件未能复制";
    }
    std::string text =
        "同步未完成: " + std::to_string(outcome.failures) + " 个文件或文件夹未能复制";
    const struct {
        std::int64_t count;
        const char* what;
        const std::vector<std::string>* named;  // the paths to name, if any
    } parts[] = {
        {outcome.name_clashes, " 个与目标中同名(不分大小写)的文件夹或文件冲突", nullptr},
        // Names the disk holds as one may look alike on screen (composed and decomposed accents)
        // or differ by a rule of the disk's own: the message says which were held back.
        {outcome.case_twins, " 个在目标磁盘上与另一名称视为同名,未复制", &outcome.twins},
        {outcome.not_regular, " 个是链接或特殊文件,未复制", nullptr},
        {outcome.bad_names, " 个名称目标磁盘不能保存", nullptr},
    };
    for (const auto& part : parts) {
        if (part.count <= 0) continue;
        text += "\r\n其中 " + std::to_string(part.count) + part.what;
        if (part.named != nullptr) text += named_paths(*part.named);
    }
    if (outcome.out_of_space) text += "\r\n目标磁盘空间不足";
    return text;
}

std::string target_failure_text(std::error_code ec) {
    return is_bad_name(ec) ? kTargetNameText : kTargetUnwritableText;
}

void power_off_computer() {
    const platform::PowerOffResult result = platform::power_off_computer();
    if (result != platform::PowerOffResult::Started) {
        platform::runtime().message_box(platform::power_off_message(result),
                                        platform::MsgButtons::OK, platform::MsgIcon::Information,
                                        "提示");
    }
}

SYNC_folder::SYNC_folder(SyncState& state, forms::Form& main_window, SyncFiles& files)
    : Form("SYNC_folder"),
      state_(state),
      main_window_(main_window),
      files_(files),
      progress_(window_progress(ProgressBar1, Label5)) {
    layout_problems = forms::load_layout(*this, form_layout_text("SYNC_folder"));
    Load = on(&SYNC_folder::Form_Load);
    QueryUnload = on(&SYNC_folder::Form_QueryUnload);
    Command1.Click = on(&SYNC_folder::Command1_Click);
    Command2.Click = on(&SYNC_folder::Command2_Click);
    CommandButton1.Click = on(&SYNC_folder::CommandButton1_Click);
    CommandButton2.Click = on(&SYNC_folder::CommandButton2_Click);
    CommandButton3.Click = on(&SYNC_folder::CommandButton3_Click);
    CommandButton4.Click = on(&SYNC_folder::CommandButton4_Click);
    Timer1.Timer = on(&SYNC_folder::Timer1_Timer);
    Timer2.Timer = on(&SYNC_folder::Timer2_Timer);
    Timer3.Timer = on(&SYNC_folder::Timer3_Timer);
}

SYNC_folder::~SYNC_folder() = default;

bool SYNC_folder::pt_mode() const {
    return state_.sync_mode == kSyncPt;
}

std::string SYNC_folder::report_root() const {
    return pt_mode() ? kPtRoot : kCtRoot;
}

bool SYNC_folder::report_folder_exists() const {
    return !Text1.Text().empty() && files_.folder_exists(Text1.Text());
}

void SYNC_folder::critical(const std::string& text) {
    platform::runtime().message_box(text, platform::MsgButtons::OK, platform::MsgIcon::Critical,
                                    kSyncTitle);
}

void SYNC_folder::tell_no_disk() {
    critical(kNoDiskText);
    Label4.set_Caption(kNoDiskText);
}

bool SYNC_folder::drive_on_removable_disk(const std::string& path) {
    const std::string drive = path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) + "\\" : path;
    return SyncTarget::pin_on_removable_disk(files_, drive).has_value();
}

void SYNC_folder::apply_rule(RulePlace place) {
    const ButtonVerdict verdict = sync_button_rule(place, state_.source_size_mb,
                                                   state_.target_free_mb, report_folder_exists());
    CommandButton1.set_Enabled(verdict.enabled);
    CommandButton1.set_Caption(std::string(verdict.caption));
}

void SYNC_folder::set_buttons_enabled(bool enabled) {
    for (forms::CommandButton* button :
         {&CommandButton1, &CommandButton2, &CommandButton3, &CommandButton4, &Command1, &Command2})
        button->set_Enabled(enabled);
}

void SYNC_folder::hide_progress() {
    ProgressBar1.set_Visible(false);
    Label5.set_Visible(false);
}

void SYNC_folder::Form_Load() {
    // The window opens in the middle of the screen, above every other window.
    set_Left((platform::screen().width - Width()) / 2);
    set_Top((platform::screen().height - Height()) / 2);
    set_TopMost(true);
    Frame1.set_Caption(pt_mode() ? " PT 同步目录设置" : " CT 同步目录设置");
    CommandButton3.set_Caption(pt_mode() ? "快速同步当日PT报告" : "快速同步当日CT报告");
    hook_window();
    for (forms::IntervalTimer* timer : {&Timer1, &Timer2, &Timer3}) {
        timer->set_Interval(kTimerMs);
        timer->set_Enabled(false);
    }

    // Every removable disk gets a line; the last one becomes the target.
    const DiskScan scan = scan_removable_disks(state_);
    drive_list_text = scan.lines;
    if (!scan.last_drive.empty()) Text2.set_Text(scan.last_drive + "\\");
    if (drive_list_text.empty()) drive_list_text = "未发现可移动磁盘\r\n";
    Label4.set_Caption(drive_list_text);

    state_.source_size_mb = 0;
    state_.target_free_mb = 0;
    Text1.set_Text(report_root());
    const auto source_bytes =
        files_.folder_exists(Text1.Text()) ? files_.folder_size(Text1.Text()) : std::nullopt;
    if (!source_bytes) {
        state_.source_size_mb = 0;
        Text1.set_Text("");
        Label3.set_Caption("默认报告文件夹不存在,请重新选择");
    } else {
        picked_folder = report_root();
        Label3.set_Caption(std::string(pt_mode() ? "PT报告总大小:  " : "CT报告总大小:  ") +
                           vb::Format(to_mb(*source_bytes), "#0.0") + " M");
        state_.source_size_mb = to_mb(*source_bytes);
    }

    if (Text2.Text().empty()) {
        state_.target_free_mb = 0;
        Label4.set_Caption(drive_list_text + "请重新选择文件夹");
    } else if (!files_.folder_exists(Text2.Text())) {
        state_.target_free_mb = 0;
        Label4.set_Caption(drive_list_text + "当前文件夹不存在,请重新选择文件夹");
    } else {
        picked_folder = Text2.Text();
        target_drive = Text2.Text().substr(0, 2);
        if (const auto free_mb = query_free_mb(state_, Text2.Text())) {
            Label4.set_Caption(drive_list_text +
                               "当前所选文件目录剩余空间: " + vb::Format(*free_mb, "#0.0") + " M");
            state_.target_free_mb = *free_mb;
        }
    }
    apply_rule(RulePlace::kOpening);

    hide_progress();
    state_.subfolder_total = 0;
    state_.subfolders_done = 0;
    Label5.set_Caption("");
}

void SYNC_folder::Command1_Click() {
    Text1.set_Text(taken_folder(platform::runtime().browse_folder_at("选择文件夹...", kCtRoot)));
    if (Text1.Text().empty()) {
        state_.source_size_mb = 0;
        Label3.set_Caption("请重新选择文件夹");
    } else if (is_drive_root(Text1.Text())) {
        platform::runtime().message_box("不能选择选择驱动器目录 !", platform::MsgButtons::OK,
                                        platform::MsgIcon::None, "");
        state_.source_size_mb = 0;
        Label3.set_Caption("");
    } else {
        picked_folder = Text1.Text();
        const auto bytes = files_.folder_size(Text1.Text());
        state_.source_size_mb = bytes ? to_mb(*bytes) : 0;
        Label3.set_Caption("当前文件目录大小:  " + vb::Format(state_.source_size_mb, "#0.0") +
                           " M");
    }
    apply_rule(RulePlace::kReportPicker);
}

void SYNC_folder::Command2_Click() {
    std::string target =
        taken_folder(platform::runtime().browse_folder_at("选择文件夹...", kPtRoot));
    // Only a folder on a removable disk mounted now is a target (as the press will check).
    if (!target.empty() && !SyncTarget::pin_on_removable_disk(files_, target)) {
        platform::runtime().message_box("所选文件夹不在移动磁盘上，不能作为目标文件夹：\n" +
                                            target + "\n请选择移动磁盘中的文件夹。",
                                        platform::MsgButtons::OK, platform::MsgIcon::Information,
                                        "提示");
        target.clear();
    }
    Text2.set_Text(target);
    if (Text2.Text().empty()) {
        state_.target_free_mb = 0;
        Label4.set_Caption("请重新选择文件目录");
    } else {
        picked_folder = Text2.Text();
        target_drive = Text2.Text().substr(0, 2);
        const double free_mb = query_free_mb(state_, Text2.Text()).value_or(0);
        Label4.set_Caption(target_drive + "剩余空间:  " + vb::Format(free_mb, "#0.0") + " M");
        state_.target_free_mb = free_mb;
    }
    apply_rule(RulePlace::kTargetPicker);
}

void SYNC_folder::CommandButton2_Click() {
    main_window_.set_Visible(true);
    UnloadForm(forms::kUnloadFromCode);
}

void SYNC_folder::Form_QueryUnload(int& cancel, int unload_mode) {
    // During a run the window is disabled: the operator cannot close it until the run ends.
    if (unload_mode == forms::kUnloadFromFrame && !Enabled()) {
        cancel = 1;
        return;
    }
    main_window_.set_Visible(true);
    unhook_window();
}

void SYNC_folder::CommandButton4_Click() {
    power_off_computer();
}

}  // namespace zsync
