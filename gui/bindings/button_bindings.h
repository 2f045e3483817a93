#pragma once
// The clickable controls: push button, check box, option button. The widget's own click is
// the operator's click; the model's value is shown again afterwards (its handlers decide). A
// check box takes the click anywhere in its rectangle.

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include "forms/check_box.h"
#include "forms/command_button.h"
#include "forms/option_button.h"
#include "gui/control_binding.h"

namespace gui {

class CommandButtonBinding : public ControlBinding {
  public:
    CommandButtonBinding(FormView& view, forms::CommandButton& button, QWidget* parent);

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override { return {forms::Prop::Caption}; }

  private:
    forms::CommandButton& button_;
    QPushButton* widget_;
};

class CheckBoxBinding : public ControlBinding {
  public:
    CheckBoxBinding(FormView& view, forms::CheckBox& check, QWidget* parent);

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override {
        return {forms::Prop::Caption, forms::Prop::Value, forms::Prop::BackColor};
    }

  private:
    forms::CheckBox& check_;
    QCheckBox* widget_;
};

class OptionButtonBinding : public ControlBinding {
  public:
    OptionButtonBinding(FormView& view, forms::OptionButton& option, QWidget* parent);

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override {
        return {forms::Prop::Caption, forms::Prop::Value, forms::Prop::BackColor};
    }

  private:
    forms::OptionButton& option_;
    QRadioButton* widget_;
};

}  // namespace gui
