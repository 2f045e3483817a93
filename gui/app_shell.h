#pragma once
// The front end's side of the program's windows: a form view for every loaded form (made when
// the form loads, dropped when it unloads), modal forms as nested Qt loops, and the start of
// the main window.

#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "forms/form.h"
#include "gui/form_view.h"
#include "gui/qt_runtime.h"

namespace gui {

class AppShell {
  public:
    explicit AppShell(QtRuntime& runtime);
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // The view of a loaded form, nullptr when it has none.
    FormView* view(const forms::Form& form) const;

    // Loads the main window (its Load handler runs as one program event) and shows the forms
    // that are visible. False when the program already ended during the load.
    bool start(forms::Form& main_form);

    // The program is asked to end from outside (a termination signal): nothing waits for the
    // operator any more, and the main window closes as soon as the program is idle, which
    // runs the program's shutdown.
    void end_from_outside(forms::Form& main_form);

    // Runs the Qt loop until the program ends; returns the exit code.
    int run();

    // Drops every view (before the forms go).
    void close_all();

  private:
    // The shown window of the form the operator works in (the last one shown), which owns the
    // message boxes and dialogs; nullptr when it has no shown window.
    QWidget* active_window() const;
    void on_form_loaded(forms::Form& form, bool loaded);
    void run_modal(forms::Form& form);

    QtRuntime& runtime_;
    void retire(std::unique_ptr<FormView> view);
    void delete_retired();

    std::map<const forms::Form*, std::unique_ptr<FormView>> views_;
    std::vector<std::unique_ptr<FormView>> retired_;  // detached, deleted from the loop
    forms::ConnectionId forms_connection_ = 0;
    std::function<void(forms::Form&)> previous_runner_;
    std::unique_ptr<QObject> context_;  // queued clean-ups end with the shell
};

}  // namespace gui
