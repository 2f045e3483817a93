#pragma once
// An entry box: QLineEdit. Typed characters go to the model as key presses (its KeyPress
// filters see them); other edits (deletion, paste, input method) hand over the whole text.
// The program's writes of the text and the caret are shown when the Qt loop next runs its
// queued calls (once the running event ends, and at every watched pause of a running test), as
// the grids show their texts: a box the program blanks and fills again with the same text in
// one event is neither changed nor repainted. What the operator's edit leaves is shown at once.

#include <QLineEdit>
#include <QObject>
#include <memory>

#include "forms/text_box.h"
#include "gui/control_binding.h"

namespace gui {

class TextBoxBinding : public ControlBinding {
  public:
    TextBoxBinding(FormView& view, forms::TextBox& box, QWidget* parent);
    bool click_on_release() const override { return true; }
    bool type_characters(const std::string& utf8) override;

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override {
        return {forms::Prop::Text, forms::Prop::Locked, forms::Prop::Alignment,
                forms::Prop::SelStart};
    }

  private:
    void selection_to_model();
    // The model's text, caret and selection onto the widget: at once, or (`later`) when the
    // loop next runs its queued calls.
    void show_text(bool later);
    void show_text_now();
    // After an operator's edit: the model's answer to it shown at once.
    void resync_edit();

    forms::TextBox& box_;
    QLineEdit* edit_;
    bool text_shown_ = false;     // the widget has shown the model's text once
    bool text_due_ = false;       // a showing of the text is queued
    bool operator_edit_ = false;  // the model's answer to an operator's edit is being shown
    // Receives the queued showing; it goes with the binding (the widget may outlive it), and
    // so does a showing still queued.
    QObject text_receiver_;
    // Makes a showing still due before the operator's input reaches the widget.
    std::unique_ptr<QObject> input_watch_;
};

}  // namespace gui
