#include "gui/form_view.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <typeinfo>

#include "forms/tab_order.h"
#include "forms/tab_strip.h"
#include "gui/binding_factory.h"
#include "gui/draw_now.h"
#include "gui/held_input.h"
#include "gui/key_codes.h"
#include "gui/qt_style.h"
#include "gui/qt_text.h"
#include "platform/runtime.h"

namespace gui {

using forms::Prop;

namespace {

// How long a close request waits before it looks again whether the program is idle.
constexpr int kCloseRetryMs = 20;

bool program_busy() {
    return platform::has_runtime() && !platform::runtime().gate().idle();
}

bool operator_focus(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
           reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

}  // namespace

// ---- FormWindow ----

FormWindow::FormWindow(FormView& view) : QWidget(nullptr, Qt::Window), view_(&view) {
    setAutoFillBackground(true);
    // Never a stop of the Tab key: from the last control the focus goes round to the first, so
    // that leaving a box with Tab always moves the focus to another control (its LostFocus
    // runs). Without a control that has the focus the window still gets the keys.
    setFocusPolicy(Qt::NoFocus);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    view_->close_requested(event);
}

void FormWindow::set_outer_size(QSize outer) {
    outer_ = outer;
    fit_to_outer_size();
}

void FormWindow::fit_to_outer_size() {
    if (!outer_.isValid()) return;
    // What the frame adds: nothing until a window manager has framed the window.
    const QSize frame = frameGeometry().size() - geometry().size();
    const QSize client(std::max(1, outer_.width() - frame.width()),
                       std::max(1, outer_.height() - frame.height()));
    if (client != size()) resize(client);
}

bool FormWindow::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    switch (event->type()) {
        case QEvent::Paint:
            if (!view_->detached()) view_->window_painted();
            break;
        case QEvent::Show:
        case QEvent::Move:  // a window manager's frame arrives as a move of the client area
        case QEvent::Resize:
            fit_to_outer_size();
            if (event->type() == QEvent::Resize && !view_->detached()) view_->follow_window_size();
            break;
        default:
            break;
    }
    return handled;
}

// ---- FormView ----

FormView::FormView(forms::Form& form) : form_(&form), window_(std::make_unique<FormWindow>(*this)) {
    watch(window_.get(), nullptr);
    build();
    connection_ = form_->control_changed.connect(
        [this](forms::Control& control, Prop p) { on_change(control, p); });
}

FormView::~FormView() {
    detach();
    // Bindings first (they hand their widgets to deferred deletion), then the window and
    // whatever is still in it.
    bindings_.clear();
    owners_.clear();
    window_.reset();
}

void FormView::detach() {
    if (detached_) return;
    detached_ = true;
    form_->control_changed.disconnect(connection_);
    if (window_) window_->hide();
}

FormView::Identity FormView::Identity::of(const forms::Control& control) {
    return {control.Name(), control.Index(), typeid(control).name()};
}

bool FormView::Identity::is(const forms::Control& control) const {
    return name == control.Name() && index == control.Index() && type == typeid(control).name();
}

ControlBinding* FormView::binding(const forms::Control& control) {
    // All at once: a caller that asks for one widget may look at its container's others next.
    if (put_off(control)) make_put_off();
    auto it = bindings_.find(&control);
    return it == bindings_.end() ? nullptr : it->second.binding.get();
}

const forms::Control* FormView::control_of(const QObject* widget) const {
    for (const QObject* at = widget; at != nullptr; at = at->parent()) {
        auto it = owners_.find(at);
        if (it == owners_.end()) continue;
        if (it->second == nullptr) return form_;
        return &it->second->control();
    }
    return nullptr;
}

QWidget* FormView::widget(const forms::Control& control) {
    if (&control == form_) return window_.get();
    ControlBinding* b = binding(control);
    return b != nullptr ? b->widget() : nullptr;
}

void FormView::build() {
    building_ = true;
    const std::vector<forms::Control*> controls = form_->controls();
    for (forms::Control* control : controls) {
        if (const QWidget* page = hidden_page_of(*control)) {
            put_off_[control] = PutOff{Identity::of(*control), page};
            continue;
        }
        ensure_binding(*control);
    }
    building_ = false;
    update_tab_order();
    show_form_all();
}

QWidget* FormView::hidden_page_of(forms::Control& control) {
    for (forms::Control* at = &control; at != nullptr && at != form_; at = at->Container()) {
        auto* strip = dynamic_cast<forms::TabStrip*>(at->Container());
        if (strip == nullptr || at->ContainerPage() == strip->Tab()) continue;
        ControlBinding* holder = ensure_binding(*strip);
        QWidget* page = holder != nullptr ? holder->child_host(at->ContainerPage()) : nullptr;
        if (page != nullptr && page != holder->widget()) return page;
    }
    return nullptr;
}

bool FormView::put_off(const forms::Control& control) const {
    auto it = put_off_.find(&control);
    return it != put_off_.end() && it->second.who.is(control);
}

void FormView::make_put_off(const QObject* page) {
    if (put_off_.empty() || detached_) return;
    if (page != nullptr && std::none_of(put_off_.begin(), put_off_.end(), [&](const auto& entry) {
            return entry.second.page == page;
        })) {
        return;
    }
    // In the form's order, as the view made the others: later ones lie over earlier ones.
    std::vector<forms::Control*> due;
    for (forms::Control* control : form_->controls()) {
        auto it = put_off_.find(control);
        if (it != put_off_.end() && (page == nullptr || it->second.page == page)) {
            due.push_back(control);
        }
    }
    if (page == nullptr) put_off_.clear();  // what is left went away with its controls
    for (forms::Control* control : due) ensure_binding(*control);
}

void FormView::window_painted() {
    if (put_off_.empty() || making_put_off_due_) return;
    making_put_off_due_ = true;
    QTimer::singleShot(0, window_.get(), [this] {
        making_put_off_due_ = false;
        make_put_off();
    });
}

ControlBinding* FormView::ensure_binding(forms::Control& control) {
    if (&control == form_) return nullptr;
    put_off_.erase(&control);
    auto it = bindings_.find(&control);
    if (it != bindings_.end()) {
        // Same address, other control: the old one went away and a new one took its place.
        if (it->second.who.is(control)) return it->second.binding.get();
        bindings_.erase(it);
    }
    QWidget* host = host_for(control);
    std::unique_ptr<ControlBinding> made = make_binding(*this, control, host);
    ControlBinding* b = made.get();
    bindings_[&control] = Entry{std::move(made), Identity::of(control)};
    if (b == nullptr) return nullptr;
    watch(b->widget(), b);
    b->show_all();
    if (!building_) update_tab_order();
    return b;
}

QWidget* FormView::host_for(forms::Control& control) {
    forms::Control* container = control.Container();
    if (container == nullptr || container == form_) return window_.get();
    ControlBinding* holder = ensure_binding(*container);
    QWidget* host = holder != nullptr ? holder->child_host(control.ContainerPage()) : nullptr;
    return host != nullptr ? host : window_.get();
}

void FormView::place(ControlBinding& b) {
    QWidget* widget = b.widget();
    if (widget == nullptr) return;
    QWidget* host = host_for(b.control());
    if (widget->parentWidget() != host) {
        widget->setParent(host);
        watch(widget, &b);
    }
    b.show_property(Prop::Left);
    b.show_property(Prop::Visible);
    widget->raise();  // a control moved into a container lies over what the container shows
}

void FormView::watch(QWidget* widget, ControlBinding* owner) {
    if (widget == nullptr) return;
    const bool known = owners_.count(widget) != 0;
    owners_[widget] = owner;
    if (known) return;
    widget->installEventFilter(this);
    widget->setMouseTracking(true);
    connect(widget, &QObject::destroyed, this, [this](QObject* gone) { owners_.erase(gone); });
}

void FormView::watch_part(QWidget* part, ControlBinding* owner) {
    watch(part, owner);
}

void FormView::watch_page(QWidget* page, ControlBinding* owner) {
    watch(page, owner);
}

void FormView::prune() {
    const std::vector<forms::Control*>& present = form_->controls();
    std::erase_if(put_off_, [&](const auto& entry) {
        return std::find(present.begin(), present.end(), entry.first) == present.end();
    });
    for (auto it = bindings_.begin(); it != bindings_.end();) {
        const bool alive = std::find(present.begin(), present.end(), it->first) != present.end();
        if (alive) {
            ++it;
            continue;
        }
        if (ControlBinding* b = it->second.binding.get()) {
            for (auto o = owners_.begin(); o != owners_.end();) {
                o = o->second == b ? owners_.erase(o) : std::next(o);
            }
        }
        it = bindings_.erase(it);
    }
}

void FormView::on_change(forms::Control& control, Prop p) {
    if (detached_) return;
    if (&control == form_) {
        show_form_property(p);
        return;
    }
    if (put_off(control)) {
        // Its widget shows the model as it is once made; a move may bring it into view.
        if (p == Prop::Container) make_put_off();
        return;
    }
    put_off_.erase(&control);  // an address taken by a new control
    if (form_->controls().size() < bindings_.size() + put_off_.size()) prune();
    auto it = bindings_.find(&control);
    const bool known = it != bindings_.end() && it->second.who.is(control);
    if (!known) {
        prune();
        ensure_binding(control);  // shows every property of the newcomer
        return;
    }
    ControlBinding* b = it->second.binding.get();
    if (b == nullptr) return;
    switch (p) {
        case Prop::Container:
            place(*b);
            break;
        case Prop::TabIndex:
            update_tab_order();
            break;
        default:
            b->show_property(p);
            break;
    }
}

void FormView::update_tab_order() {
    if (tab_order_due_) return;
    tab_order_due_ = true;
    // Once per burst of changes, when control is back in the loop.
    QTimer::singleShot(0, window_.get(), [this] {
        tab_order_due_ = false;
        std::vector<QWidget*> stops;
        for (forms::Control* control : forms::tab_order(*form_)) {
            auto it = bindings_.find(control);
            if (it == bindings_.end() || !it->second.who.is(*control)) continue;
            ControlBinding* b = it->second.binding.get();
            if (b == nullptr || !b->takes_focus()) continue;
            if (QWidget* stop = tab_stop_of(*b)) stops.push_back(stop);
        }
        for (std::size_t i = 1; i < stops.size(); ++i) {
            if (stops[i - 1]->window() == stops[i]->window()) {
                QWidget::setTabOrder(stops[i - 1], stops[i]);
            }
        }
    });
}

QWidget* FormView::tab_stop_of(const ControlBinding& b) {
    // The widget that takes the focus for the control: its own, or the part that does (the
    // tab strip's bar).
    QWidget* widget = b.widget();
    if (widget == nullptr || widget->focusPolicy() != Qt::NoFocus) return widget;
    for (QWidget* part : b.parts()) {
        if (part->focusPolicy() != Qt::NoFocus) return part;
    }
    return nullptr;
}

void FormView::follow_window_size() {
    // Controls docked to the window's edges follow its size.
    for (auto& [control, entry] : bindings_) {
        if (entry.binding && entry.binding->widget() != nullptr &&
            entry.binding->widget()->parentWidget() == window_.get()) {
            entry.binding->show_property(Prop::Top);
        }
    }
}

void FormView::show_form_all() {
    for (Prop p : {Prop::BorderStyle, Prop::Caption, Prop::Width, Prop::Left, Prop::Font,
                   Prop::BackColor, Prop::Enabled, Prop::Visible}) {
        show_form_property(p);
    }
}

void FormView::show_form_property(Prop p) {
    FormWindow* w = window_.get();
    switch (p) {
        case Prop::Caption:
            w->setWindowTitle(from_utf8(form_->Caption()));
            break;
        case Prop::Left:
        case Prop::Top:
            w->move(twips_to_px(form_->Left()), twips_to_px(form_->Top()));
            break;
        case Prop::Width:
        case Prop::Height:
            w->set_outer_size(QSize(std::max(1, twips_to_px(form_->Width())),
                                    std::max(1, twips_to_px(form_->Height()))));
            follow_window_size();
            break;
        case Prop::Visible:
            if (form_->Visible() && form_->Loaded()) {
                w->show();
                w->raise();
                w->activateWindow();
            } else {
                w->hide();
            }
            break;
        case Prop::Enabled:
            w->setEnabled(form_->Enabled());
            break;
        case Prop::BackColor:
        case Prop::ForeColor: {
            QPalette palette = w->palette();
            palette.setColor(QPalette::Window, to_qcolor(form_->BackColor()));
            // The controls take their text colour for the disabled state from the window:
            // it stays the style's, so that disabled controls look disabled.
            set_enabled_text_color(palette, QPalette::WindowText, to_qcolor(form_->ForeColor()));
            w->setPalette(palette);
            break;
        }
        case Prop::Font:
            w->setFont(to_qfont(form_->Font()));
            break;
        case Prop::ActiveControl: {
            forms::Control* active = form_->ActiveControl();
            QWidget* target = active != nullptr ? widget(*active) : nullptr;
            if (auto* strip = active != nullptr ? binding(*active) : nullptr) {
                if (!strip->parts().empty()) target = strip->parts().front();
            }
            if (target != nullptr && w->isVisible() && !target->hasFocus()) {
                target->setFocus(Qt::OtherFocusReason);
            }
            break;
        }
        case Prop::BorderStyle:
        case Prop::TopMost: {
            // Changing window flags hides a window; show it again if it was shown.
            const bool shown = w->isVisible();
            w->setWindowFlag(Qt::FramelessWindowHint,
                             form_->BorderStyle() == forms::Form::kBorderNone);
            w->setWindowFlag(Qt::WindowStaysOnTopHint, form_->TopMost());
            if (shown) w->show();
            break;
        }
        case Prop::Redraw:
            if (w->isVisible()) draw_window_now(*w);
            break;
        case Prop::WindowState:
            if (form_->WindowState() == 1)
                w->showMinimized();
            else if (form_->WindowState() == 2)
                w->showMaximized();
            else if (w->isVisible())
                w->showNormal();
            break;
        default:
            break;
    }
}

// ---- closing ----

void FormView::close_requested(QCloseEvent* event) {
    const bool ending = platform::has_runtime() && QCoreApplication::closingDown();
    if (detached_ || !form_->Loaded() || ending) {
        event->accept();
        return;
    }
    // The model decides: its unload handlers run, and an unloaded form hides its window.
    event->ignore();
    // A window the program itself has disabled (the report-save dialog over the main window)
    // waits for the operator as a box does: its close ends the program as well.
    if ((program_busy() || !form_->Enabled()) && close_while_busy_) close_while_busy_();
    request_close();
}

void FormView::request_close() {
    if (detached_ || !form_->Loaded()) return;
    if (program_busy()) {
        QTimer::singleShot(kCloseRetryMs, window_.get(), [this] { request_close(); });
        return;
    }
    form_->user_close();
}

// ---- operator input ----

bool FormView::forward(QObject* watched, QEvent* event) {
    forwarding_.push_back(held_input_depth());
    QCoreApplication::sendEvent(watched, event);
    forwarding_.pop_back();
    // Handled, with whatever propagation to the parents the widget asked for: the dispatch
    // that brought the event here must not pass it on again.
    event->accept();
    return true;
}

bool FormView::inside_forwarded_event() const {
    // A held input the gate delivers meanwhile (deeper) is the operator's next event.
    return !forwarding_.empty() && forwarding_.back() == held_input_depth();
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (detached_) return false;
    // A page about to be seen gets the widgets put off on it before it is painted.
    if (event->type() == QEvent::Show && !put_off_.empty()) make_put_off(watched);
    // Every focus change the operator causes moves the model's focus, whatever event brought it:
    // Tab moves the focus while its key press is being forwarded to the widget.
    if (event->type() == QEvent::FocusIn) {
        follow_focus(watched, static_cast<QFocusEvent*>(event));
        return false;
    }
    if (inside_forwarded_event()) return false;
    auto it = owners_.find(watched);
    if (it == owners_.end()) return false;
    ControlBinding* owner = it->second;
    bool handled = false;
    switch (event->type()) {
        case QEvent::KeyPress:
            handled = on_key_press(watched, owner, static_cast<QKeyEvent*>(event));
            break;
        case QEvent::KeyRelease:
            handled = on_key_release(watched, static_cast<QKeyEvent*>(event));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            handled = on_mouse(watched, owner, static_cast<QMouseEvent*>(event));
            break;
        default:
            return false;
    }
    if (handled) event->accept();
    return handled;
}

void FormView::follow_focus(QObject* watched, const QFocusEvent* event) {
    auto it = owners_.find(watched);
    if (it == owners_.end()) return;
    ControlBinding* owner = it->second;
    if (owner != nullptr && owner->takes_focus() && operator_focus(event->reason()) &&
        !program_busy()) {
        owner->control().user_focus();
    }
}

bool FormView::on_key_press(QObject* watched, ControlBinding* owner, QKeyEvent* event) {
    const QPointer<QObject> guard(watched);
    const int key = event->key();
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const int code = vb_key_code(key, event->modifiers());
    // Tab moves the focus (its release reaches the control that gets it); it is no key down.
    if (code != 0 && !tab) form_->user_key_down(code, vb_shift_state(event->modifiers()));
    if (!guard || detached_) return true;

    const QString text = event->text();
    if (!text.isEmpty() && !tab) {
        const char16_t first = text.front().unicode();
        const bool printable = first >= 0x20 && first != 0x7F;
        const bool backspace = first == 0x08;
        const bool enter_or_escape = first == 0x0D || first == 0x1B;
        if ((printable || backspace) && owner != nullptr && owner->type_characters(to_utf8(text))) {
            return true;  // the model took the characters (and showed the result)
        }
        if (printable || backspace || enter_or_escape) {
            if (first < 0x80) form_->user_key_press(static_cast<int>(first));
            if (!guard || detached_) return true;
            // Enter and Escape in an entry box do nothing more, as in the original.
            if (enter_or_escape && owner != nullptr && owner->type_characters(std::string())) {
                return true;
            }
        }
    }
    return forward(watched, event);
}

bool FormView::on_key_release(QObject* watched, QKeyEvent* event) {
    const QPointer<QObject> guard(watched);
    if (!event->isAutoRepeat()) {
        const int code = vb_key_code(event->key(), event->modifiers());
        if (code != 0) form_->user_key_up(code, vb_shift_state(event->modifiers()));
    }
    if (!guard || detached_) return true;
    return forward(watched, event);
}

bool FormView::on_mouse(QObject* watched, ControlBinding* owner, QMouseEvent* event) {
    const QPointer<QObject> guard(watched);
    forms::Control& control = owner != nullptr ? owner->control() : *form_;
    QWidget* surface = owner != nullptr ? owner->widget() : window_.get();
    auto* source = static_cast<QWidget*>(watched);
    if (surface == nullptr) return false;
    const QPoint local = source == surface || !surface->isAncestorOf(source)
                             ? event->position().toPoint()
                             : source->mapTo(surface, event->position().toPoint());
    const double x = px_to_twips(local.x());
    const double y = px_to_twips(local.y());
    const int shift = vb_shift_state(event->modifiers());
    switch (event->type()) {
        case QEvent::MouseButtonPress:
            control.user_mouse_down(vb_mouse_buttons(event->button()), shift, x, y);
            break;
        case QEvent::MouseButtonDblClick:
            control.user_mouse_down(vb_mouse_buttons(event->button()), shift, x, y);
            if (guard && !detached_) control.user_dbl_click();
            break;
        case QEvent::MouseButtonRelease: {
            control.user_mouse_up(vb_mouse_buttons(event->button()), shift, x, y);
            const bool inside = surface->rect().contains(local);
            if (guard && !detached_ && inside && event->button() == Qt::LeftButton) {
                if (owner == nullptr)
                    form_->user_click();
                else if (owner->click_on_release())
                    owner->operator_click(local);
            }
            break;
        }
        case QEvent::MouseMove:
            if (control.MouseMove) {
                control.user_mouse_move(vb_mouse_buttons(event->buttons()), shift, x, y);
            }
            break;
        default:
            break;
    }
    if (!guard || detached_) return true;
    return forward(watched, event);
}

}  // namespace gui
