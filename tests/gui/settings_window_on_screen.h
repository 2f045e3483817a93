#pragma once
// The main window on the Qt runtime started as far as its settings (entry lists filled, the
// stored settings restored), shown and with the keyboard, without boards or ports: a start of
// the program for the suites that walk or turn its boxes. `stop`, then `start` again, is a
// restart on the same program folder.

#include <functional>
#include <memory>

#include "app/form1.h"
#include "app/modules.h"
#include "gui/app_shell.h"
#include "gui/form_view.h"
#include "gui/qt_runtime.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/program/program_harness.h"

namespace gui_test {

class SettingsWindowOnScreen : public test_support::ProgramHarness {
  protected:
    void SetUp() override { ensure_application(); }
    void TearDown() override { stop(); }

    // `before_shown` runs once the settings are restored, before the window shows.
    gui::FormView& start(const std::function<void(app::Form1&)>& before_shown = {}) {
        runtime_ = std::make_unique<gui::QtRuntime>();
        platform::set_runtime(runtime_.get());
        shell_ = std::make_unique<gui::AppShell>(*runtime_);
        form = make_form();
        form->Load = [] {};
        form->yjbm = 3;
        form->fill_entry_lists();
        app::set_app_path();
        form->restore_settings();
        if (before_shown) before_shown(*form);
        form->Show();
        gui::FormView* view = shell_->view(*form);
        EXPECT_NE(view, nullptr);
        view->window()->activateWindow();
        EXPECT_TRUE(wait_until([&] { return view->window()->isActiveWindow(); }, 5000));
        settle();
        return *view;
    }
    void stop() {
        if (shell_) shell_->close_all();
        form.reset();
        shell_.reset();
        platform::set_runtime(&rt);
        runtime_.reset();
    }

    std::unique_ptr<gui::QtRuntime> runtime_;
    std::unique_ptr<gui::AppShell> shell_;
};

}  // namespace gui_test
