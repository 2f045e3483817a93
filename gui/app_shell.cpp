#include "gui/app_shell.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

namespace gui {

namespace {
constexpr int kRetiredRetryMs = 50;
// How often a modal window's wait looks whether the program is to end.
constexpr int kEndWatchMs = 50;
}  // namespace

AppShell::AppShell(QtRuntime& runtime) : runtime_(runtime), context_(std::make_unique<QObject>()) {
    forms_connection_ = forms::forms_changed().connect(
        [this](forms::Form& form, bool loaded) { on_form_loaded(form, loaded); });
    previous_runner_ = forms::Form::modal_runner();
    forms::Form::modal_runner() = [this](forms::Form& form) { run_modal(form); };
    runtime_.set_dialog_owner([this] { return active_window(); });
    // Forms loaded before the shell existed get their views now.
    for (forms::Form* form : forms::Forms()) on_form_loaded(*form, true);
}

AppShell::~AppShell() {
    runtime_.set_dialog_owner(nullptr);
    forms::forms_changed().disconnect(forms_connection_);
    forms::Form::modal_runner() = previous_runner_;
    close_all();
}

FormView* AppShell::view(const forms::Form& form) const {
    auto it = views_.find(&form);
    return it == views_.end() ? nullptr : it->second.get();
}

QWidget* AppShell::active_window() const {
    const forms::Form* active = forms::active_form();
    const FormView* shown = active != nullptr ? view(*active) : nullptr;
    if (shown == nullptr || shown->detached() || !shown->window()->isVisible()) return nullptr;
    return shown->window();
}

void AppShell::close_all() {
    for (auto& [form, view] : views_) view->detach();
    views_.clear();
    retired_.clear();
}

void AppShell::on_form_loaded(forms::Form& form, bool loaded) {
    auto it = views_.find(&form);
    if (loaded) {
        if (it != views_.end() && !it->second->detached()) return;
        if (it != views_.end()) {
            retire(std::move(it->second));
            views_.erase(it);
        }
        auto view = std::make_unique<FormView>(form);
        if (views_.empty()) runtime_.set_dialog_parent(view->window());
        views_[&form] = std::move(view);
        return;
    }
    if (it == views_.end()) return;
    // This may run inside one of the view's own event handlers: cut it loose from the form at
    // once (the form may be destroyed soon) and delete it once control is back in the loop.
    it->second->detach();
    retire(std::move(it->second));
    views_.erase(it);
}

void AppShell::retire(std::unique_ptr<FormView> view) {
    retired_.push_back(std::move(view));
    if (retired_.size() > 1) return;  // a clean-up is already queued
    QTimer::singleShot(0, context_.get(), [this] { delete_retired(); });
}

// A loop nested inside one of a retired view's own events (a message box, a modal form, a
// window drawn while the program works) comes here before that event has returned: such a
// view is kept until a later turn.
void AppShell::delete_retired() {
    std::erase_if(retired_, [](const std::unique_ptr<FormView>& v) { return !v->forwarding(); });
    if (retired_.empty()) return;
    QTimer::singleShot(kRetiredRetryMs, context_.get(), [this] { delete_retired(); });
}

void AppShell::run_modal(forms::Form& form) {
    FormView* shown = view(form);
    if (shown == nullptr) return;
    QPointer<FormWindow> window = shown->window();
    window->hide();
    window->setWindowModality(Qt::ApplicationModal);
    window->show();

    QEventLoop loop;
    auto still_open = [&form] { return form.Loaded() && form.Visible(); };
    const forms::ConnectionId watching =
        form.control_changed.connect([&](forms::Control& control, forms::Prop p) {
            if (&control == &form && p == forms::Prop::Visible && !still_open()) loop.quit();
        });
    const forms::ConnectionId unloading =
        forms::forms_changed().connect([&](forms::Form& changed, bool loaded) {
            if (&changed == &form && !loaded) loop.quit();
        });
    // An end requested from outside ends the wait as well.
    QTimer end_watch;
    end_watch.setInterval(kEndWatchMs);
    QObject::connect(&end_watch, &QTimer::timeout, &loop, [&] {
        if (runtime_.end_requested()) loop.quit();
    });
    if (still_open() && !runtime_.exit_requested() && !runtime_.end_requested()) {
        end_watch.start();
        QtRuntime::NestedLoop nested(runtime_, QtRuntime::LoopKind::ModalForm);
        loop.exec();
    }
    forms::forms_changed().disconnect(unloading);
    form.control_changed.disconnect(watching);
    if (window) window->setWindowModality(Qt::NonModal);
}

void AppShell::end_from_outside(forms::Form& main_form) {
    runtime_.request_end();
    if (FormView* main_view = view(main_form)) main_view->request_close();
}

bool AppShell::start(forms::Form& main_form) {
    {
        platform::EventGate::Scope load(runtime_.gate());
        main_form.LoadForm();
    }
    // The window manager's close of the main window while a handler waits in a box, a dialog
    // or the folder sync ends the program as a termination signal does.
    if (FormView* main_view = view(main_form)) {
        main_view->on_close_while_busy([this] { runtime_.request_end(); });
    }
    runtime_.schedule_delivery();
    return !runtime_.exit_requested() && main_form.Loaded();
}

int AppShell::run() {
    if (runtime_.exit_requested()) return runtime_.exit_code();
    const int code = QApplication::exec();
    return runtime_.exit_requested() ? runtime_.exit_code() : code;
}

}  // namespace gui
