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
    std::string s;
    int i = 0;
    if (p.index == -1 && p.key == "Caption") {
        if (!p.text(s)) return LoadResult::BadValue;
        assign(caption_, s, Prop::Caption);
        return LoadResult::Applied;
    }
    if (p.index == -1 && p.key == "Value") {
        if (!p.integer(i) || i < 0 || i > 2) return LoadResult::BadValue;
        assign(value_, i, Prop::Value);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
