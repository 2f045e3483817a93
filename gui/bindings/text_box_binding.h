#pragma once
// An entry box: QLineEdit. Typed characters go to the model as key presses (its KeyPress
// filters see them); other edits (deletion, paste, input method) hand over the whole text.

#include <QLineEdit>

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

    forms::TextBox& box_;
    QLineEdit* edit_;
};

}  // namespace gui
