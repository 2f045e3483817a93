#include "forms/frame.h"

namespace forms {

Frame::Frame(Form& form, std::string name, int index) : Control(form, std::move(name), index) {}

LoadResult Frame::load_property(const LayoutProperty& p) {
    if (auto r = load_text(p, "Caption", caption_, Prop::Caption)) return *r;
    return Control::load_property(p);
}

}  // namespace forms
