// Form1: construction, event binding and the end of the program.

#include "app/form1.h"

#include "app/form1_layout.h"
#include "app/modules.h"
#include "curves/quick_add_window.h"
#include "forms/handler_guard.h"
#include "forms/layout_loader.h"
#include "platform/event_boundary.h"
#include "platform/runtime.h"
#include "reports/form3_window.h"
#include "sync/help_state.h"
#include "sync/windows.h"

namespace app {

namespace {

// No handler of any window runs once the program has ended: the main window's handlers follow
// that window, the other windows' handlers follow the main window.
bool program_running(const forms::Form& owner) {
    const Form1* window = dynamic_cast<const Form1*>(&owner);
    if (window == nullptr) window = main_form();
    return window == nullptr || !window->program_ended();
}

}  // namespace

Form1::Form1() : Form("Form1") {
    set_main_form(this);
    forms::set_handler_predicate(program_running);
    platform::set_uncaught_error_action(
        [this](const platform::UncaughtError& error) { stop_after_uncaught_error(error); });
    zsync::help_state().return_window = this;
    // Controls absent from the layout keep their defaults; what does not fit is kept for
    // inspection (the tests require a layout without problems).
    for (const resources::EmbeddedFile& file : resources::form1_layout_files()) {
        for (forms::LayoutProblem& problem : forms::load_layout(*this, file.text())) {
            problem.message = std::string(file.name) + ": " + problem.message;
            layout_problems.push_back(std::move(problem));
        }
    }
    Load = on(&Form1::Form_Load);
    Unload = on(&Form1::Form_Unload);
    bind_link_events();
    bind_testctl_events();
    bind_settings_events();
    bind_reports_events();
    bind_eval_events();
    bind_curves_events();
    bind_sync_events();
    bind_app_events();
}

Form1::~Form1() {
    // The help, chooser, sync and report-save windows belong to the main window's lifetime
    // (they show or enable it again when they close): they go with it.
    zsync::discard_windows();
    reports::discard_save_dialogs();
    curves::discard_quick_add_window();
    stop_idle_word_retry();  // its tick would find no window
    if (main_form() == this) {
        set_main_form(nullptr);
        platform::set_uncaught_error_action(nullptr);
    }
    if (zsync::help_state().return_window == this) zsync::help_state().return_window = nullptr;
}

void Form1::close_main_window() {
    UnloadForm(forms::kUnloadFromCode);
}

void Form1::end_program() {
    if (program_ended_) return;
    program_ended_ = true;
    instance_lock.release();
    platform::runtime().exit_program(0);
    // Should the exit return (a runtime that ends its loop later), the window goes at once:
    // hidden, its timers stopped and its ports closed; its handlers are already cut off.
    if (!unloading_ && Loaded()) UnloadForm(forms::kUnloadFromCode);
}

}  // namespace app
