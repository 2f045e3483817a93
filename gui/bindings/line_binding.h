#pragma once
// A line shape: a see-through widget over the line's bounding box that paints the line.

#include "forms/line_shape.h"
#include "gui/control_binding.h"

namespace gui {

class LineBinding : public ControlBinding {
  public:
    LineBinding(FormView& view, forms::LineShape& line, QWidget* parent);
    bool takes_focus() const override { return false; }

  protected:
    void show_geometry() override;
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override { return {forms::Prop::LineEnds}; }

  private:
    forms::LineShape& line_;
};

}  // namespace gui
