#include "forms/label.h"

#include "forms/errors.h"

namespace forms {

Label::Label(Form& form, std::string name, int index) : Control(form, std::move(name), index) {}

void Label::set_Alignment(int a) {
    if (a < 0 || a > 2) vb::raise(err::kInvalidPropertyValue);
    assign(alignment_, a, Prop::Alignment);
}

LoadResult Label::load_property(const LayoutProperty& p) {
    int i = 0;
    if (auto r = load_text(p, "Caption", caption_, Prop::Caption)) return *r;
    if (auto r = load_whole(p, "Alignment", alignment_, Prop::Alignment, 0, 2)) return *r;
    if (p.index == -1 && p.key == "BackStyle") {  // 0 transparent, 1 opaque
        if (!p.integer(i) || i < 0 || i > 1) return LoadResult::BadValue;
        assign(opaque_, i == 1, Prop::BackColor);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
