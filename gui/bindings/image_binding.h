#pragma once
// An image: its picture at natural size or stretched to the control.

#include <QLabel>

#include "forms/image.h"
#include "gui/control_binding.h"

namespace gui {

class ImageBinding : public ControlBinding {
  public:
    ImageBinding(FormView& view, forms::Image& image, QWidget* parent);
    bool click_on_release() const override { return true; }
    bool takes_focus() const override { return false; }

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override {
        return {forms::Prop::Picture, forms::Prop::Stretch};
    }

  private:
    forms::Image& image_;
    QLabel* label_;
};

}  // namespace gui
