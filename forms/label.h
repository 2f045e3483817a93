#pragma once
// A static text. Takes no focus; Click and the mouse events are its only input.

#include "forms/control.h"

namespace forms {

class Label : public Control {
  public:
    static constexpr const char* kTypeName = "Label";
    Label(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }

    const std::string& Caption() const { return caption_; }
    void set_Caption(const std::string& c) { assign(caption_, c, Prop::Caption); }
    int Alignment() const { return alignment_; }  // 0 left, 1 right, 2 centre
    void set_Alignment(int a);
    bool BackStyleOpaque() const { return opaque_; }
    void set_BackStyleOpaque(bool v) { assign(opaque_, v, Prop::BackColor); }

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    bool can_take_focus() const override { return false; }

  private:
    std::string caption_;
    int alignment_ = 0;
    bool opaque_ = true;
};

}  // namespace forms
