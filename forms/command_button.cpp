#include "forms/command_button.h"

namespace forms {

CommandButton::CommandButton(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {}

void CommandButton::set_Value(bool pressed) {
    if (pressed) Click();
}

LoadResult CommandButton::load_property(const LayoutProperty& p) {
    if (auto r = load_text(p, "Caption", caption_, Prop::Caption)) return *r;
    return Control::load_property(p);
}

}  // namespace forms
