// The progress window of the report workbook is drawn, its text and its bar, while the
// workbook is built inside one handler, before the program returns to the loop.

#include <gtest/gtest.h>

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "forms/command_button.h"
#include "forms/layout_loader.h"
#include "gui/app_shell.h"
#include "gui/qt_runtime.h"
#include "platform/runtime.h"
#include "reports/form2.h"
#include "tests/gui/gui_test_support.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(watched, event);
    }
};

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

TEST_F(ProgressWindow, IsDrawnWhileTheWorkRunsWithoutTheLoop) {
    {
        gui::AppShell& shell = *shell_;
        reports::Form2Progress progress;
        progress.open();
        const forms::Form* window = nullptr;
        for (const forms::Form* form : forms::Forms()) {
            if (form->Name() == "Form2") window = form;
        }
        ASSERT_NE(window, nullptr);
        gui::FormView* view = shell.view(*window);
        ASSERT_NE(view, nullptr);
        auto* label = view->window()->findChild<QLabel*>();
        auto* bar = view->window()->findChild<QProgressBar*>();
        ASSERT_NE(label, nullptr);
        ASSERT_NE(bar, nullptr);
        PaintCounter label_paints, bar_paints;
        label->installEventFilter(&label_paints);
        bar->installEventFilter(&bar_paints);
        // The work: steps of the bar, no return to the loop in between.
        progress.set_label("报告生成中...");
        for (int step = 1; step <= 3; ++step) progress.set_bar(step);
        EXPECT_GT(label_paints.paints, 0);
        EXPECT_GT(bar_paints.paints, 0);
        EXPECT_EQ(label->text().toStdString(), "报告生成中...");
        EXPECT_EQ(view->window()->windowTitle().toStdString(), "报告生成中,请稍后");
        label->removeEventFilter(&label_paints);
        bar->removeEventFilter(&bar_paints);
        progress.close();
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
            for (int step = 1; step <= 3; ++step) progress.set_bar(step);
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
