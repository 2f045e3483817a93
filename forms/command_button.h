#pragma once
// A push button. Click comes from the operator or from code (`set_Value(true)`), which runs
// the Click handler before it returns, as pressing the button does.

#include "forms/control.h"

namespace forms {

class CommandButton : public Control {
  public:
    static constexpr const char* kTypeName = "CommandButton";
    CommandButton(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }

    const std::string& Caption() const { return caption_; }
    void set_Caption(const std::string& c) { assign(caption_, c, Prop::Caption); }
    bool Value() const { return false; }  // a button is never left pressed
    void set_Value(bool pressed);         // true raises Click

    LoadResult load_property(const LayoutProperty& p) override;

  private:
    std::string caption_;
};

}  // namespace forms
