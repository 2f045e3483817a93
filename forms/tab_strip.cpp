#include "forms/tab_strip.h"

#include "forms/errors.h"

namespace forms {

TabStrip::TabStrip(Form& form, std::string name, int index)
    : Control(form, std::move(name), index), pages_(3) {
    for (int i = 0; i < 3; ++i)
        pages_[static_cast<std::size_t>(i)].caption = "Tab " + std::to_string(i);
}

const TabStrip::Page& TabStrip::page(int i) const {
    if (i < 0 || i >= Tabs()) vb::raise(err::kSubscriptOutOfRange);
    return pages_[static_cast<std::size_t>(i)];
}

TabStrip::Page& TabStrip::page(int i) {
    if (i < 0 || i >= Tabs()) vb::raise(err::kSubscriptOutOfRange);
    return pages_[static_cast<std::size_t>(i)];
}

void TabStrip::set_Tabs(int n) {
    if (n < 1 || n > 1000) vb::raise(err::kInvalidPropertyValue);
    if (n == Tabs()) return;
    const int old = Tabs();
    pages_.resize(static_cast<std::size_t>(n));
    for (int i = old; i < n; ++i)
        pages_[static_cast<std::size_t>(i)].caption = "Tab " + std::to_string(i);
    notify(Prop::Tabs);
    if (tab_ >= n) set_Tab(n - 1);
}

void TabStrip::set_Tab(int i) {
    if (i < 0 || i >= Tabs()) vb::raise(err::kInvalidPropertyValue);
    if (i == tab_) return;
    const int previous = tab_;
    tab_ = i;
    notify(Prop::Tab);
    Click(previous);
}

std::string TabStrip::TabCaption(int i) const {
    return page(i).caption;
}
void TabStrip::set_TabCaption(int i, const std::string& c) {
    assign(page(i).caption, c, Prop::TabCaption);
}

bool TabStrip::TabEnabled(int i) const {
    return page(i).enabled;
}
void TabStrip::set_TabEnabled(int i, bool v) {
    assign(page(i).enabled, v, Prop::TabEnabled);
}

bool TabStrip::TabVisible(int i) const {
    return page(i).visible;
}
void TabStrip::set_TabVisible(int i, bool v) {
    assign(page(i).visible, v, Prop::TabVisible);
}

bool TabStrip::user_select_tab(int i) {
    if (i < 0 || i >= Tabs() || !TabEnabled(i) || !TabVisible(i)) return false;
    return as_operator([&] { set_Tab(i); });
}

LoadResult TabStrip::load_property(const LayoutProperty& p) {
    int i = 0;
    bool b = false;
    std::string s;
    if (p.key == "Tabs" && p.index == -1) {
        if (!p.integer(i) || i < 1 || i > 1000) return LoadResult::BadValue;
        pages_.resize(static_cast<std::size_t>(i));
        if (tab_ >= i) tab_ = i - 1;
        notify(Prop::Tabs);
        return LoadResult::Applied;
    }
    if (auto r = load_whole(p, "Tab", tab_, Prop::Tab, 0, Tabs() - 1)) return *r;
    if (p.key == "TabCaption" || p.key == "TabEnabled" || p.key == "TabVisible") {
        if (p.index < 0 || p.index >= Tabs()) return LoadResult::BadValue;
        Page& pg = pages_[static_cast<std::size_t>(p.index)];
        if (p.key == "TabCaption") {
            if (!p.text(s)) return LoadResult::BadValue;
            pg.caption = s;
            notify(Prop::TabCaption);
        } else {
            if (!p.boolean(b)) return LoadResult::BadValue;
            (p.key == "TabEnabled" ? pg.enabled : pg.visible) = b;
            notify(p.key == "TabEnabled" ? Prop::TabEnabled : Prop::TabVisible);
        }
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
