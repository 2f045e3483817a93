#pragma once
// The sync window: copies the report folders of the instrument to a removable disk. It lists
// the removable disks with their free space and follows them as they come and go, copies a
// chosen report folder into a folder of the same name on the target (the folder sync, with a
// progress bar), copies today's reports in one press (the quick sync), shuts the computer down
// and returns to the main window, which is hidden while it is open.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/frame.h"
#include "forms/label.h"
#include "forms/layout_loader.h"
#include "forms/progress_bar.h"
#include "forms/text_box.h"
#include "forms/timer.h"
#include "platform/drives_poller.h"
#include "sync/folder_sync_engine.h"
#include "sync/sync_button_rule.h"
#include "sync/sync_state.h"
#include "sync/sync_target.h"

namespace zsync {

// The engine's progress on a bar and a label of percent; every step lets pending events run.
std::unique_ptr<SyncProgress> window_progress(forms::ProgressBar& bar, forms::Label& label);

class SYNC_folder : public forms::Form {
  public:
    // `state` is the program's sync state and `main_window` the window to show again on return;
    // both outlive the window. `files` are the file operations of the copies.
    SYNC_folder(SyncState& state, forms::Form& main_window,
                SyncFiles& files = platform_sync_files());
    ~SYNC_folder() override;
    SYNC_folder(const SYNC_folder&) = delete;
    SYNC_folder& operator=(const SYNC_folder&) = delete;

    forms::Frame Frame1{*this, "Frame1"};
    forms::Label Label1{*this, "Label1"};
    forms::TextBox Text1{*this, "Text1"};  // report (source) folder
    forms::CommandButton Command1{*this, "Command1"};
    forms::Label Label2{*this, "Label2"};
    forms::TextBox Text2{*this, "Text2"};  // target folder
    forms::CommandButton Command2{*this, "Command2"};
    forms::Label Label3{*this, "Label3"};  // size of the report folder, or a hint
    forms::Label Label4{*this, "Label4"};  // removable-disk lines, then the target's space
    forms::Label Label5{*this, "Label5"};  // progress in percent
    forms::ProgressBar ProgressBar1{*this, "ProgressBar1"};
    forms::CommandButton CommandButton1{*this, "CommandButton1"};  // folder sync
    forms::CommandButton CommandButton2{*this, "CommandButton2"};  // back
    forms::CommandButton CommandButton3{*this, "CommandButton3"};  // quick sync
    forms::CommandButton CommandButton4{*this, "CommandButton4"};  // shut the computer down
    forms::IntervalTimer Timer1{*this, "Timer1"};                  // runs the folder sync
    forms::IntervalTimer Timer2{*this, "Timer2"};                  // ends the folder sync
    forms::IntervalTimer Timer3{*this, "Timer3"};                  // runs the quick sync

    // Window-level values.
    std::string picked_folder;    // the folder last opened to read a size or a drive
    std::string target_drive;     // drive of the target folder, e.g. "E:"
    std::string source_name;      // last part of the report folder path
    std::string drive_list_text;  // the removable-disk lines shown in Label4

    std::vector<forms::LayoutProblem> layout_problems;

    // --- events ---
    void Form_Load();
    void Command1_Click();
    void Command2_Click();
    void CommandButton1_Click();
    void Timer1_Timer();
    void Timer2_Timer();
    void CommandButton2_Click();
    void CommandButton3_Click();
    void Timer3_Timer();
    void CommandButton4_Click();
    void Form_QueryUnload(int& cancel, int unload_mode);

    // --- quick sync ---
    void sync_today();
    // Opens or makes the nested folders parts[1] to parts[count-1] (each may end in "\") below
    // parts[0], the run's target, one level at a time; `folder` is the last one reached.
    struct FolderEntry {
        SyncTarget::Entry result = SyncTarget::Entry::kEntered;
        std::string folder;
        std::error_code ec;  // kFailed: why
    };
    FolderEntry create_folders(const std::vector<std::string>& parts, int count);

    // --- removable-disk watcher ---
    void hook_window();
    void unhook_window();
    void device_change(platform::drives::DriveChange change);

    // What the last folder sync or quick sync did.
    const SyncOutcome& last_outcome() const { return last_outcome_; }

  private:
    void apply_rule(RulePlace place);
    void set_buttons_enabled(bool enabled);
    // Disables the window and its buttons for a run; restore_after_run undoes it.
    void lock_for_run();
    void restore_after_run();
    void hide_progress();
    // The mode's report root, "D:\CT报告" or "D:\PT报告".
    std::string report_root() const;
    bool pt_mode() const;
    bool report_folder_exists() const;
    void show_sync_result(const SyncOutcome& outcome, const std::string& done_text);
    void critical(const std::string& text);
    // No removable disk holds the target: said in a box and in Label4, for either sync.
    void tell_no_disk();
    // Whether the drive of a Windows-style path ("E:" of "E:\\CT报告") is a removable disk
    // mounted now.
    bool drive_on_removable_disk(const std::string& path);
    // One run of `engine` into the run's target; an empty destination (the target went before
    // its folder could be made) counts the source's files as not copied.
    SyncOutcome run_engine(FolderSyncEngine& engine, const std::string& source,
                           const std::string& destination);

    SyncState& state_;
    forms::Form& main_window_;
    SyncFiles& files_;
    std::unique_ptr<SyncProgress> progress_;  // the engine's, on ProgressBar1 and Label5
    std::unique_ptr<platform::drives::DrivePoller> watcher_;
    std::string run_destination_;  // the folder sync's destination folder
    // Where the running sync writes: the target folder (the disk, for the quick sync) pinned
    // when the run is started; a disk that comes or goes meanwhile changes the window's lines,
    // never where the run goes.
    std::optional<SyncTarget> run_target_;
    SyncOutcome last_outcome_;
};

// Title of the sync window's messages.
inline constexpr const char* kSyncTitle = "同步文件";

// The folder of a day's reports: the date as "yyyy-mm-dd".
std::string day_folder_name(const platform::LocalDateTime& day);

// The message after a run that did not copy everything (or whose target went in the middle); it
// names the first few files and folders held back as twins, each on a line of its own.
std::string incomplete_sync_text(const SyncOutcome& outcome);

// The messages of a run whose target folder cannot be used.
inline constexpr const char* kTargetMissingText = "目标文件夹不存在,请选择正确文件夹";
inline constexpr const char* kNoDiskText = "未发现移动磁盘,请检查";
inline constexpr const char* kTargetUnwritableText = "目标文件夹无法创建,请检查磁盘是否写保护";
inline constexpr const char* kTargetClashText = "目标文件夹中已有同名的文件,无法创建文件夹";
inline constexpr const char* kTargetNameText = "目标磁盘不能保存此文件夹名称,无法创建文件夹";

// The message of a target folder that could not be made, by why.
std::string target_failure_text(std::error_code ec);

// Shuts the computer down: the one power-off command of the program (the command zemtest.conf
// names; without one the operator is told and nothing happens).
void power_off_computer();

}  // namespace zsync
