#pragma once
// A combo box: QComboBox, editable for styles 0 and 1, a pick list for style 2.

#include <QComboBox>

#include "forms/combo_box.h"
#include "gui/control_binding.h"

namespace gui {

class ComboBoxBinding : public ControlBinding {
  public:
    ComboBoxBinding(FormView& view, forms::ComboBox& combo, QWidget* parent);
    bool type_characters(const std::string& utf8) override;

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override {
        return {forms::Prop::Style, forms::Prop::List, forms::Prop::Locked, forms::Prop::SelStart};
    }

  private:
    void show_style();
    void show_items();
    void show_selection();

    forms::ComboBox& combo_;
    QComboBox* box_;
    bool made_ = false;  // the constructor has run
};

}  // namespace gui
