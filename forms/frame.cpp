#include "forms/frame.h"

namespace forms {

Frame::Frame(Form& form, std::string name, int index) : Control(form, std::move(name), index) {}

LoadResult Frame::load_property(const LayoutProperty& p) {
    std::string s;
    if (p.index == -1 && p.key == "Caption") {
        if (!p.text(s)) return LoadResult::BadValue;
        assign(caption_, s, Prop::Caption);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
