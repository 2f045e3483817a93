#pragma once
// A check box: Value 0 unchecked, 1 checked, 2 greyed. A write that changes Value raises
// Click; the operator's click turns 1 into 0 and anything else into 1.

#include "forms/control.h"

namespace forms {

class CheckBox : public Control {
  public:
    static constexpr const char* kTypeName = "CheckBox";
    CheckBox(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }

    const std::string& Caption() const { return caption_; }
    void set_Caption(const std::string& c) { assign(caption_, c, Prop::Caption); }
    int Value() const { return value_; }
    void set_Value(int v);  // 0, 1 or 2, else error 380

    bool user_click() override;

    LoadResult load_property(const LayoutProperty& p) override;

  private:
    std::string caption_;
    int value_ = 0;
};

}  // namespace forms
