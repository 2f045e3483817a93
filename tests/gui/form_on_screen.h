#pragma once
// A test form loaded from its layout and shown on the Qt runtime in a form view, its first
// paints done: for tests of what the screen shows after the program's changes.

#include <gtest/gtest.h>

#include <memory>

#include "forms/layout_loader.h"
#include "gui/form_view.h"
#include "gui/qt_runtime.h"
#include "gui_test_support.h"

namespace gui_test {

// `FormT` loads its layout into `problems` when it is made.
template <class FormT>
class FormOnScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_application();
        platform::set_runtime(&runtime_);
        ASSERT_TRUE(form_.problems.empty()) << forms::describe(form_.problems, form_.Name());
        form_.Show();
        view_ = std::make_unique<gui::FormView>(form_);
        settle();
    }
    void TearDown() override {
        view_.reset();
        platform::set_runtime(nullptr);
    }

    gui::QtRuntime runtime_;
    FormT form_;
    std::unique_ptr<gui::FormView> view_;
};

}  // namespace gui_test
