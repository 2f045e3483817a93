#pragma once
// An option button. Setting Value true clears the option buttons of the same container (and
// tab page) without events and then raises Click; setting false raises nothing.

#include "forms/control.h"

namespace forms {

class OptionButton : public Control {
  public:
    static constexpr const char* kTypeName = "OptionButton";
    OptionButton(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }

    const std::string& Caption() const { return caption_; }
    void set_Caption(const std::string& c) { assign(caption_, c, Prop::Caption); }
    bool Value() const { return value_; }
    void set_Value(bool v);

    bool user_click() override;

    LoadResult load_property(const LayoutProperty& p) override;

  private:
    void clear_siblings();

    std::string caption_;
    bool value_ = false;
};

}  // namespace forms
