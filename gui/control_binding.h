#pragma once
// One control of the model shown as a Qt widget. The binding keeps the two in step:
// - model -> widget: show_property() for every change the model reports, with the widget's
//   signals blocked so that a program's write never comes back as an operator action;
// - widget -> model: the widget's own signals (a button's click, a list pick, an edit) call the
//   control's operator actions; keys, mouse and focus come through the form view's filter.

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "forms/control.h"

namespace gui {

class FormView;

class ControlBinding {
  public:
    ControlBinding(FormView& view, forms::Control& control, QWidget* widget);
    virtual ~ControlBinding();
    ControlBinding(const ControlBinding&) = delete;
    ControlBinding& operator=(const ControlBinding&) = delete;

    forms::Control& control() const { return *control_; }
    QWidget* widget() const { return widget_.data(); }
    FormView& view() const { return *view_; }
    // Widgets inside the control's widget that stand for the control too (a combo box's
    // editor, a tab strip's bar); the form view watches them.
    const std::vector<QWidget*>& parts() const { return parts_; }

    // Where controls placed into this one go (page -1 when not on a tab page); nullptr for a
    // control that holds no others.
    virtual QWidget* child_host(int page);

    void show_property(forms::Prop p);
    void show_all();

    // Whether a left click on the widget is the control's Click (widgets without a click of
    // their own: labels, frames, pictures, text boxes).
    virtual bool click_on_release() const { return false; }
    // The operator clicked at `pos` (widget pixels).
    virtual void operator_click(QPoint pos);
    // Whether the control takes the focus when the operator moves it there.
    virtual bool takes_focus() const { return true; }
    // The operator typed text (characters of a key press); true when the control took them.
    virtual bool type_characters(const std::string& utf8);

  protected:
    void add_part(QWidget* part) { parts_.push_back(part); }
    // Type-specific properties; the common ones are handled here first.
    virtual void show_specific(forms::Prop p) { (void)p; }
    virtual void show_geometry();
    virtual void show_colors();
    // Properties the type shows on its own (all of them by show_all).
    virtual std::vector<forms::Prop> specific_props() const { return {}; }
    // Runs after an operator action: shows the model's state again (it may have refused or
    // changed what the operator did).
    void resync(forms::Prop p) { show_property(p); }

  private:
    FormView* view_;
    forms::Control* control_;
    QPointer<QWidget> widget_;
    std::vector<QWidget*> parts_;
};

// A caption as written, for the widgets that take "&" as a shortcut mark (buttons, check and
// option boxes, frame titles, tabs): every "&" is shown as an "&" ("PT试验(变比&极性)").
QString shown_caption(const std::string& caption);

}  // namespace gui
