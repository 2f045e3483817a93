#pragma once
// Shows one form of the model as a window of Qt widgets and carries the operator's input back.
//
// - Every control gets a binding (gui/bindings/) whose widget sits in its container's widget
//   (frame, picture box, tab page, status bar) or in the window, at the model's twips.
// - Model -> screen: the form's change signal is observed; each change updates its widget at
//   once, but for the texts of grids and entry boxes, shown once the running event ends (their
//   bindings). A control that appears later (a control-array element loaded by code) gets its
//   widget when it first reports a change; controls that went away lose theirs.
// - Screen -> model: widget signals (clicks, picks, edits) and the events this view filters
//   from every widget of the window (keys, mouse, focus) become the model's operator actions,
//   each of which runs as one program event (gated events wait, then are delivered).
// - Keys: every key press and release anywhere in the window goes to the form first
//   (`Form::user_key_down/up`, which applies KeyPreview); characters go to text boxes as typed
//   keys so their KeyPress filters run; Tab moves the focus as Qt does, in the form's Tab order
//   (forms/tab_order.h), and its release reaches the control that then has the focus (the tab
//   strip's Tab key). The window itself is no Tab stop.
// - Closing the window is the operator's close of the form (QueryUnload, Unload); a close that
//   comes while a handler runs waits until the program is idle.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "forms/form.h"
#include "gui/control_binding.h"

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QCloseEvent;

namespace gui {

class FormView;

// The top-level window of a form. The form's Width and Height are its outer size, frame and
// title bar included (as the program's own placement reckons with): the window keeps its client
// area that much smaller, and fits it again when the window manager's frame becomes known.
class FormWindow : public QWidget {
  public:
    explicit FormWindow(FormView& view);
    FormView& view() const { return *view_; }

    void set_outer_size(QSize outer);

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void fit_to_outer_size();

    FormView* view_;
    QSize outer_;  // invalid until the form gives one
};

class FormView : public QObject {
  public:
    explicit FormView(forms::Form& form);
    ~FormView() override;
    FormView(const FormView&) = delete;
    FormView& operator=(const FormView&) = delete;

    forms::Form& form() const { return *form_; }
    FormWindow* window() const { return window_.get(); }
    // The binding and widget of a control; asking for one whose widget was put off (see below)
    // makes all of those now.
    ControlBinding* binding(const forms::Control& control);
    // The control that `widget` (or the widget it lies in) shows: the form for its window,
    // nullptr for a widget this view does not show.
    const forms::Control* control_of(const QObject* widget) const;
    QWidget* widget(const forms::Control& control);
    // Controls that lie on a tab page not shown when the view is made get their widgets later,
    // so that the window comes up sooner: when their page is shown, when the window has been
    // painted (right after, in the next turn of the loop), when one of them is moved to
    // another container, or when their binding or widget is asked for. Meanwhile the model
    // alone holds their state; their widgets show all of it when they are made.
    bool has_put_off_widgets() const { return !put_off_.empty(); }

    // Stops observing the model (its form is being unloaded or destroyed); the window hides.
    void detach();
    bool detached() const { return detached_; }
    // An operator's event is being handed to one of its widgets (the program's handlers may be
    // running inside it, with nested loops): the view must not be deleted now.
    bool forwarding() const { return !forwarding_.empty(); }

    // --- used by the bindings ---
    void watch_part(QWidget* part, ControlBinding* owner);
    void watch_page(QWidget* page, ControlBinding* owner);

    // --- used by the window ---
    void close_requested(QCloseEvent* event);
    // The operator's close of the form, carried out once the program is idle (also for a
    // close that comes from outside the window: a termination signal).
    void request_close();
    // What a close of this window that comes while a handler waits in a nested loop does
    // besides (the main window's: the program is to end, see QtRuntime::request_end).
    void on_close_while_busy(std::function<void()> action) {
        close_while_busy_ = std::move(action);
    }
    // The window's client area changed size: docked controls follow.
    void follow_window_size();
    // The window has been painted: the widgets put off are made once the loop turns again.
    void window_painted();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Who a control is, kept beside its address: the address can be taken by a new control
    // once the old one went away.
    struct Identity {
        std::string name;
        int index = -1;
        std::string type;
        static Identity of(const forms::Control& control);
        bool is(const forms::Control& control) const;
    };
    struct Entry {
        std::unique_ptr<ControlBinding> binding;
        Identity who;
    };
    // A control put off, and the page whose showing makes its widget.
    struct PutOff {
        Identity who;
        const QObject* page = nullptr;
    };

    void build();
    // The tab page, not shown now, that `control` (or a container it lies in) is on.
    QWidget* hidden_page_of(forms::Control& control);
    bool put_off(const forms::Control& control) const;
    // Makes the widgets put off: those on `page`, or all of them.
    void make_put_off(const QObject* page = nullptr);
    void on_change(forms::Control& control, forms::Prop p);
    ControlBinding* ensure_binding(forms::Control& control);
    QWidget* host_for(forms::Control& control);
    void place(ControlBinding& binding);
    void watch(QWidget* widget, ControlBinding* owner);
    void prune();
    // The Tab key's order over the widgets (forms/tab_order.h).
    void update_tab_order();
    static QWidget* tab_stop_of(const ControlBinding& b);
    void show_form_property(forms::Prop p);
    void show_form_all();

    // The operator's focus change onto a control of this form, as the model's focus.
    void follow_focus(QObject* watched, const QFocusEvent* event);
    bool on_key_press(QObject* watched, ControlBinding* owner, QKeyEvent* event);
    bool on_key_release(QObject* watched, QKeyEvent* event);
    bool on_mouse(QObject* watched, ControlBinding* owner, QMouseEvent* event);
    // Lets the widget handle the event itself (this view's filter stays out of it, also when
    // the widget passes it on to its parents).
    bool forward(QObject* watched, QEvent* event);
    // An event this view forwards is on its way through the widgets now.
    bool inside_forwarded_event() const;

    forms::Form* form_;
    std::unique_ptr<FormWindow> window_;
    std::map<const forms::Control*, Entry> bindings_;
    std::map<const forms::Control*, PutOff> put_off_;
    bool making_put_off_due_ = false;
    std::map<const QObject*, ControlBinding*> owners_;  // the window maps to nullptr
    forms::ConnectionId connection_ = 0;
    bool detached_ = false;
    bool building_ = false;
    // Per event forwarded now (innermost last): the held-input depth it was forwarded at.
    std::vector<int> forwarding_;
    bool tab_order_due_ = false;
    std::function<void()> close_while_busy_;
};

}  // namespace gui
