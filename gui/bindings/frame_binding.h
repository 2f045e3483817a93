#pragma once
// A captioned group: QGroupBox; controls inside it are its children (positions from its
// outer corner, as in the model).

#include <QGroupBox>

#include "forms/frame.h"
#include "gui/control_binding.h"

namespace gui {

class FrameBinding : public ControlBinding {
  public:
    FrameBinding(FormView& view, forms::Frame& frame, QWidget* parent);
    bool click_on_release() const override { return true; }
    bool takes_focus() const override { return false; }

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override { return {forms::Prop::Caption}; }

  private:
    forms::Frame& frame_;
    QGroupBox* widget_;
};

}  // namespace gui
