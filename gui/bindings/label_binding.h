#pragma once
// A static text: QLabel, word-wrapped like the original, opaque or transparent.

#include <QLabel>

#include "forms/label.h"
#include "gui/control_binding.h"

namespace gui {

class LabelBinding : public ControlBinding {
  public:
    LabelBinding(FormView& view, forms::Label& label, QWidget* parent);
    bool click_on_release() const override { return true; }
    bool takes_focus() const override { return false; }

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override {
        return {forms::Prop::Caption, forms::Prop::Alignment, forms::Prop::BackColor};
    }

  private:
    forms::Label& label_;
    QLabel* widget_;
};

}  // namespace gui
