// SYNC_folder: the folder sync (start, run, end) and the engine's progress on the window.

#include "platform/runtime.h"
#include "sync/sync_folder.h"
#include "vb/color.h"
#include "vb/format.h"

namespace zsync {

namespace {

constexpr vb::Color kRunningRed = vb::RGB(255, 0, 0);
constexpr vb::Color kIdleBlue = vb::RGB(0, 0, 255);

// The bar and the percentage of the window; every step lets pending events run.
class WindowProgress : public SyncProgress {
  public:
    WindowProgress(forms::ProgressBar& bar, forms::Label& label) : bar_(bar), label_(label) {}
    void show_progress(double percent) override {
        bar_.set_Value(static_cast<float>(percent));
        label_.set_Caption(vb::Format(static_cast<float>(percent), "#0.0") + "%");
    }
    void yield() override { platform::runtime().do_events(); }

  private:
    forms::ProgressBar& bar_;
    forms::Label& label_;
};

// The last part of a path after its last "\" (the whole text when it holds none).
std::string last_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::unique_ptr<SyncProgress> window_progress(forms::ProgressBar& bar, forms::Label& label) {
    return std::make_unique<WindowProgress>(bar, label);
}

SyncOutcome SYNC_folder::run_engine(FolderSyncEngine& engine, const std::string& source,
                                    const std::string& destination) {
    if (run_target_ && !destination.empty())
        return engine.sync_folder_tree(source, destination, *run_target_);
    // Nowhere to write: every file of the source stays behind.
    SyncOutcome nowhere;
    nowhere.target_gone = true;
    nowhere.files_not_copied = engine.count_files(source);
    return nowhere;
}

void SYNC_folder::lock_for_run() {
    set_Enabled(false);
    set_buttons_enabled(false);
}

void SYNC_folder::restore_after_run() {
    set_buttons_enabled(true);
    set_Enabled(true);
}

void SYNC_folder::show_sync_result(const SyncOutcome& outcome, const std::string& done_text) {
    if (outcome.complete()) {
        platform::runtime().message_box(done_text, platform::MsgButtons::OK,
                                        platform::MsgIcon::Information, kSyncTitle);
    } else {
        critical(incomplete_sync_text(outcome));
    }
}

void SYNC_folder::CommandButton1_Click() {
    // The target is checked now, at the press, and held from here on: a disk pulled out a
    // moment ago (before the watcher's next look) is no target, nor the mount point it left,
    // and the operator is told that the disk is missing.
    run_target_.reset();
    if (!Text2.Text().empty())
        run_target_ = SyncTarget::pin_on_removable_disk(files_, Text2.Text());
    if (!run_target_) {
        if (!Text2.Text().empty() && !drive_on_removable_disk(Text2.Text()))
            tell_no_disk();
        else
            critical(kTargetMissingText);
        return;
    }
    if (!report_folder_exists()) {
        critical("报告文件夹不存在,请选择正确文件夹");
        run_target_.reset();
        return;
    }
    picked_folder = Text2.Text();
    source_name = last_name(Text1.Text());
    run_destination_ = Text2.Text() + "\\" + source_name;
    if (!source_name.empty()) {
        // The folder of the report folder's name, made on the target itself and nowhere else.
        const SyncTarget::Entered entered = run_target_->enter(run_target_->folder(), source_name);
        switch (entered.result) {
            case SyncTarget::Entry::kEntered:
                run_destination_ = Text2.Text() + "\\" + entered.name;
                break;
            case SyncTarget::Entry::kTwin:
                // Another folder that the disk takes for this name: the run meets it too, copies
                // nothing into it and counts the report folder as not copied.
                break;
            case SyncTarget::Entry::kGone:
                tell_no_disk();
                run_target_.reset();
                return;
            case SyncTarget::Entry::kClash:
                critical(kTargetClashText);
                run_target_.reset();
                return;
            case SyncTarget::Entry::kFailed:
                critical(target_failure_text(entered.ec));
                run_target_.reset();
                return;
        }
    }
    ProgressBar1.set_Visible(true);
    Label5.set_Visible(true);
    FolderSyncEngine(state_, files_, *progress_).count_subfolders(Text1.Text());
    CommandButton1.set_Caption("同步中... ...");
    CommandButton1.set_ForeColor(kRunningRed);
    lock_for_run();
    Timer1.set_Interval(200);
    Timer1.set_Enabled(true);
}

void SYNC_folder::Timer1_Timer() {
    Timer1.set_Enabled(false);
    ProgressBar1.set_Value(0);
    const auto dest_bytes = files_.folder_size(run_destination_);
    state_.dest_size_mb = dest_bytes ? to_mb(*dest_bytes) : 0;
    if (state_.dest_size_mb >= state_.source_size_mb) state_.progress_by_count = true;
    state_.dest_root_path = run_destination_;
    FolderSyncEngine engine(state_, files_, *progress_);
    last_outcome_ = run_engine(engine, Text1.Text(), run_destination_);
    Timer2.set_Interval(200);
    Timer2.set_Enabled(true);
}

void SYNC_folder::Timer2_Timer() {
    Timer2.set_Enabled(false);
    CommandButton1.set_Caption("文件夹同步");
    CommandButton1.set_ForeColor(kIdleBlue);
    set_Enabled(true);
    if (last_outcome_.complete()) {
        ProgressBar1.set_Value(100);
        Label5.set_Caption("100.0%");
    }
    show_sync_result(last_outcome_, "   同步完成   ");
    run_target_.reset();
    hide_progress();
    state_.progress_by_count = false;
    state_.subfolder_total = 0;
    state_.subfolders_done = 0;
    Label5.set_Caption("");
    restore_after_run();
}

}  // namespace zsync
