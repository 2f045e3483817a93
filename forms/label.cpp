#include "forms/label.h"

#include "forms/errors.h"

namespace forms {

Label::Label(Form& form, std::string name, int index) : Control(form, std::move(name), index) {}

void Label::set_Alignment(int a) {
    if (a < 0 || a > 2) vb::raise(err::kInvalidPropertyValue);
    assign(alignment_, a, Prop::Alignment);
}

LoadResult Label::load_property(const LayoutProperty& p) {
    std::string s;
    int i = 0;
    bool b = false;
    if (p.index == -1 && p.key == "Caption") {
        if (!p.text(s)) return LoadResult::BadValue;
        assign(caption_, s, Prop::Caption);
        return LoadResult::Applied;
    }
    if (p.index == -1 && p.key == "Alignment") {
        if (!p.integer(i) || i < 0 || i > 2) return LoadResult::BadValue;
        assign(alignment_, i, Prop::Alignment);
        return LoadResult::Applied;
    }
    if (p.index == -1 && p.key == "BackStyle") {  // 0 transparent, 1 opaque
        if (!p.integer(i) || i < 0 || i > 1) return LoadResult::BadValue;
        b = i == 1;
        assign(opaque_, b, Prop::BackColor);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
