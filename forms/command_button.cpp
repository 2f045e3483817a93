#include "forms/command_button.h"

namespace forms {

CommandButton::CommandButton(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {}

void CommandButton::set_Value(bool pressed) {
    if (pressed) Click();
}

LoadResult CommandButton::load_property(const LayoutProperty& p) {
    std::string s;
    if (p.index == -1 && p.key == "Caption") {
        if (!p.text(s)) return LoadResult::BadValue;
        assign(caption_, s, Prop::Caption);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
