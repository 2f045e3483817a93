// The progress window of the report workbooks is drawn, its caption with its bar, while a
// workbook is built inside one handler, before the program returns to the loop.

#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/command_button.h"
#include "forms/layout_loader.h"
#include "gui/app_shell.h"
#include "gui/bindings/progress_bar_binding.h"
#include "gui/qt_runtime.h"
#include "platform/runtime.h"
#include "reports/ct_workbook_build.h"
#include "reports/form2.h"
#include "reports/pages/pt_workbook.h"
#include "tests/gui/gui_test_support.h"
#include "tests/report_pages/sample_test_values.h"
#include "tests/support/report_template.h"
#include "tests/support/temp_folder.h"

namespace {

// The Qt runtime and the views of every loaded window, for one test.
class ProgressWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_test::ensure_application();
        saved_ = platform::has_runtime() ? &platform::runtime() : nullptr;
        platform::set_runtime(&runtime_);
        shell_ = std::make_unique<gui::AppShell>(runtime_);
    }
    void TearDown() override {
        shell_->close_all();
        shell_.reset();
        platform::set_runtime(saved_);
    }

    gui::QtRuntime runtime_;
    std::unique_ptr<gui::AppShell> shell_;
    platform::Runtime* saved_ = nullptr;
};

// What the progress window had on the screen each time its label or its bar was painted: the
// bar's value (0 to 20) with the caption, each different pair once, in order.
class PaintedSteps : public QObject {
  public:
    std::vector<std::pair<int, std::string>> seen;

    // Watches the window of the next Form2 to open, from its first paint on.
    void watch(gui::AppShell& shell) {
        forms::Form* window = nullptr;
        for (forms::Form* form : forms::Forms()) {
            if (form->Name() == "Form2") window = form;
        }
        if (window == nullptr) return;
        gui::FormView* view = shell.view(*window);
        if (view == nullptr) return;
        label_ = view->window()->findChild<QLabel*>();
        bar_ = view->window()->findChild<QProgressBar*>();
        if (label_ == nullptr || bar_ == nullptr) return;
        label_->installEventFilter(this);
        bar_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && label_ != nullptr && bar_ != nullptr) {
            const int value = static_cast<int>(
                std::lround(bar_->value() * 20.0 / gui::ProgressBarBinding::kSteps));
            std::pair<int, std::string> now{value, label_->text().toStdString()};
            if (seen.empty() || seen.back() != now) seen.push_back(std::move(now));
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QPointer<QLabel> label_;
    QPointer<QProgressBar> bar_;
};

// The window opens, and the test starts watching it before anything is drawn in it.
class WatchedProgress : public reports::Form2Progress {
  public:
    WatchedProgress(gui::AppShell& shell, PaintedSteps& painted)
        : shell_(shell), painted_(painted) {}
    void open() override {
        reports::Form2Progress::open();
        painted_.watch(shell_);
    }

  private:
    gui::AppShell& shell_;
    PaintedSteps& painted_;
};

// A real build of each workbook, run inside one call without the loop: every caption is on the
// screen with its bar, none with the bar of another step, and the last one stays until the
// window goes.
TEST_F(ProgressWindow, EachCaptionIsPaintedWithItsBarDuringARealBuild) {
    test_support::TempFolder folder;
    const std::string tmpl = test_support::report_template_path();
    using Steps = std::vector<std::pair<int, std::string>>;
    {
        PaintedSteps painted;
        WatchedProgress progress(*shell_, painted);
        reports::build_ct_workbook(
            report_samples::ct_job(tmpl, (folder.path() / "ct.xlsx").string(), "M", "0.2S", "C-O"),
            progress);
        const Steps expected = {{2, "报告生成中..."}, {2, "报告已完成10%"},  {2, "开始生成报告..."},
                                {4, "报告已完成20%"}, {6, "报告已完成30%"},  {8, "报告已完成40%"},
                                {9, "报告已完成45%"}, {12, "报告已完成60%"}, {16, "报告已完成80%"},
                                {20, "报告已完成"}};
        EXPECT_EQ(painted.seen, expected);
    }
    {
        PaintedSteps painted;
        WatchedProgress progress(*shell_, painted);
        reports::build_pt_workbook(report_samples::pt_values(), tmpl,
                                   (folder.path() / "pt.xlsx").string(), progress);
        const Steps expected = {{2, "报告生成中......"},
                                {2, "开始生成报告..."},
                                {20, "开始生成报告..."},
                                {0, "开始生成报告..."}};
        EXPECT_EQ(painted.seen, expected);
    }
}

// A dialog whose button closes it and then saves with the progress window, as the report-save
// dialog does: the dialog's view, retired while its own click still runs, outlives the click.
class SavingDialog : public forms::Form {
  public:
    SavingDialog() : Form("SavingDialog") {
        forms::load_layout(*this, R"(form SavingDialog
Width = 3000
Height = 2000
control CommandButton Command1
Caption = "保存"
Left = 300
Top = 300
Width = 1200
Height = 450
)");
        Command1.Click = [this] {
            UnloadForm(forms::kUnloadFromCode);
            progress.open();
            for (int step = 1; step <= 3; ++step) progress.show(step, "报告生成中...");
            progress.close();
            saved = true;
        };
    }
    forms::CommandButton Command1{*this, "Command1"};
    reports::Form2Progress progress;
    bool saved = false;
};

TEST_F(ProgressWindow, ADialogClosedBeforeTheWorkSurvivesItsOwnClick) {
    {
        gui::AppShell& shell = *shell_;
        SavingDialog dialog;
        dialog.LoadForm();
        dialog.Show();
        gui::FormView* view = shell.view(dialog);
        ASSERT_NE(view, nullptr);
        auto* button = qobject_cast<QPushButton*>(view->widget(dialog.Command1));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(dialog.saved);
        EXPECT_FALSE(dialog.Loaded());
        gui_test::wait_until([] { return false; }, 100);  // the retired view goes now
    }
}

}  // namespace
