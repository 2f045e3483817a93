#pragma once
// The main window on the Qt runtime without the rest of start-up (no boards or ports), for the
// suites that look at it on screen: each test runs the layout steps it needs, then shows it.

#include <memory>
#include <stdexcept>

#include "gui/app_shell.h"
#include "gui/qt_runtime.h"
#include "tests/gui/gui_test_support.h"
#include "tests/support/program/program_harness.h"

namespace gui_test {

class MainWindowOnScreen : public test_support::ProgramHarness {
  protected:
    void SetUp() override {
        ensure_application();
        platform::set_runtime(&runtime_);
        shell_ = std::make_unique<gui::AppShell>(runtime_);
        form = make_form();
        form->Load = [] {};
    }
    void TearDown() override {
        shell_->close_all();
        form.reset();
        shell_.reset();
        platform::set_runtime(&rt);
    }
    // Shows the window laid out so far; its view.
    gui::FormView& show() {
        form->Show();
        gui::FormView* view = shell_->view(*form);
        if (view == nullptr) throw std::runtime_error("the main window has no view");
        return *view;
    }

    gui::QtRuntime runtime_;
    std::unique_ptr<gui::AppShell> shell_;
};

}  // namespace gui_test
