#pragma once
// A captioned group. A container: a disabled or hidden frame blocks the operator's input to
// the controls inside it while their own Enabled and Visible stay as they are.

#include "forms/control.h"

namespace forms {

class Frame : public Control {
  public:
    static constexpr const char* kTypeName = "Frame";
    Frame(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }
    bool IsContainer() const override { return true; }

    const std::string& Caption() const { return caption_; }
    void set_Caption(const std::string& c) { assign(caption_, c, Prop::Caption); }

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    bool can_take_focus() const override { return false; }

  private:
    std::string caption_;
};

}  // namespace forms
