#include "forms/option_button.h"

#include "forms/form.h"

namespace forms {

OptionButton::OptionButton(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {}

void OptionButton::clear_siblings() {
    const std::vector<Control*> all = Parent().controls();
    for (Control* c : all) {
        auto* other = dynamic_cast<OptionButton*>(c);
        if (other == nullptr || other == this || other->Container() != Container() ||
            other->ContainerPage() != ContainerPage())
            continue;
        other->assign(other->value_, false, Prop::Value);
    }
}

void OptionButton::set_Value(bool v) {
    if (v == value_) return;
    if (v) clear_siblings();
    value_ = v;
    notify(Prop::Value);
    if (v) Click();
}

bool OptionButton::user_click() {
    return as_operator([this] { set_Value(true); });
}

LoadResult OptionButton::load_property(const LayoutProperty& p) {
    if (auto r = load_text(p, "Caption", caption_, Prop::Caption)) return *r;
    if (auto r = load_flag(p, "Value", value_, Prop::Value)) return *r;
    return Control::load_property(p);
}

}  // namespace forms
