#include "forms/check_box.h"

#include "forms/errors.h"

namespace forms {

CheckBox::CheckBox(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {}

void CheckBox::set_Value(int v) {
    if (v < 0 || v > 2) vb::raise(err::kInvalidPropertyValue);
    if (assign(value_, v, Prop::Value)) Click();
}

bool CheckBox::user_click() {
    return as_operator([this] { set_Value(value_ == 1 ? 0 : 1); });
}

LoadResult CheckBox::load_property(const LayoutProperty& p) {
    if (auto r = load_text(p, "Caption", caption_, Prop::Caption)) return *r;
    if (auto r = load_whole(p, "Value", value_, Prop::Value, 0, 2)) return *r;
    return Control::load_property(p);
}

}  // namespace forms
