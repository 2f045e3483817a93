#include "forms/control.h"

#include <climits>
#include <cmath>
#include <utility>

#include "forms/errors.h"
#include "forms/form.h"

namespace forms {

Control::Control(Form& form, std::string name, int index)
    : form_(&form), name_(std::move(name)), index_(index) {
    if (form_ != this) form_->register_control(*this);
}

Control::~Control() {
    if (form_ != this) form_->unregister_control(*this);
}

void Control::notify(Prop p) {
    changed.emit(*this, p);
    form_->forward_change(*this, p);
}

namespace {

// Positions must be finite numbers, sizes also not negative: a NaN or an infinite value would
// make every later layout and drawing computation meaningless.
void check_position(double v) {
    if (!std::isfinite(v)) vb::raise(err::kInvalidPropertyValue);
}
void check_size(double v) {
    if (!std::isfinite(v) || v < 0) vb::raise(err::kInvalidPropertyValue);
}

}  // namespace

void Control::set_Left(double v) {
    check_position(v);
    if (assign(left_, v, Prop::Left)) on_resized();
}
void Control::set_Top(double v) {
    check_position(v);
    assign(top_, v, Prop::Top);
}
void Control::set_Width(double v) {
    check_size(v);
    if (assign(width_, v, Prop::Width)) on_resized();
}
void Control::set_Height(double v) {
    check_size(v);
    if (assign(height_, v, Prop::Height)) on_resized();
}
void Control::Move(double left, double top, double width, double height) {
    check_position(left);
    check_position(top);
    check_size(width);
    check_size(height);
    set_Left(left);
    set_Top(top);
    set_Width(width);
    set_Height(height);
}

void Control::set_Visible(bool v) {
    assign(visible_, v, Prop::Visible);
}

void Control::set_Enabled(bool v) {
    if (assign(enabled_, v, Prop::Enabled)) on_enabled_changed();
}

void Control::set_ForeColor(vb::Color c) {
    assign(fore_color_, c, Prop::ForeColor);
}
void Control::set_BackColor(vb::Color c) {
    assign(back_color_, c, Prop::BackColor);
}
void Control::set_Font(const forms::Font& f) {
    assign(font_, f, Prop::Font);
}
void Control::set_FontName(const std::string& name) {
    forms::Font f = font_;
    f.name = name;
    set_Font(f);
}
void Control::set_FontSize(double points) {
    if (!(points > 0 && points <= 2048)) vb::raise(err::kInvalidPropertyValue);
    forms::Font f = font_;
    f.size = points;
    set_Font(f);
}
void Control::set_FontBold(bool bold) {
    forms::Font f = font_;
    f.bold = bold;
    set_Font(f);
}
void Control::set_ToolTipText(const std::string& t) {
    assign(tool_tip_, t, Prop::ToolTipText);
}
void Control::set_TabIndex(int i) {
    if (i < 0) vb::raise(err::kInvalidPropertyValue);
    assign(tab_index_, i, Prop::TabIndex);
}

void Control::set_Container(Control* c, int page) {
    if (c == &Parent()) c = nullptr;
    if (c != nullptr) {
        if (!c->IsContainer() || &c->Parent() != &Parent()) vb::raise(err::kInvalidPropertyValue);
        for (const Control* up = c; up != nullptr; up = up->container_) {
            if (up == this) vb::raise(err::kInvalidPropertyValue);
        }
    }
    if (c == nullptr) page = -1;
    if (c == container_ && page == container_page_) return;
    container_ = c;
    container_page_ = page;
    notify(Prop::Container);
}

bool Control::shown() const {
    if (!visible_) return false;
    if (form_ == this) return true;
    if (container_ == nullptr) return form_->Visible();
    return container_->shown() && container_->page_shown(container_page_);
}

bool Control::takes_input() const {
    if (!enabled_ || !shown()) return false;
    if (form_ == this) return true;
    if (container_ == nullptr) return form_->Enabled();
    return container_->takes_input();
}

void Control::SetFocus() {
    if (form_ == this) {
        form_->move_focus(nullptr);
        return;
    }
    if (!can_take_focus() || !takes_input()) vb::raise(err::kInvalidProcedureCall);
    form_->move_focus(this);
}

bool Control::user_click() {
    return as_operator([this] { Click(); });
}

bool Control::user_dbl_click() {
    return as_operator([this] { DblClick(); });
}

bool Control::user_focus() {
    if (!can_take_focus()) return false;
    return as_operator([this] { form_->move_focus(this); });
}

bool Control::user_mouse_down(int button, int shift, double x, double y) {
    to_mouse_units(x, y);
    return as_operator([&] { MouseDown(button, shift, x, y); });
}

bool Control::user_mouse_move(int button, int shift, double x, double y) {
    to_mouse_units(x, y);
    return as_operator([&] { MouseMove(button, shift, x, y); });
}

bool Control::user_mouse_up(int button, int shift, double x, double y) {
    to_mouse_units(x, y);
    return as_operator([&] { MouseUp(button, shift, x, y); });
}

LoadResult Control::load_property(const LayoutProperty& p) {
    double d = 0;
    bool b = false;
    vb::Color c = 0;
    const std::string& k = p.key;
    if (p.index != -1) return LoadResult::Unknown;
    if (k == "Left" || k == "Top" || k == "Width" || k == "Height") {
        if (!p.number(d) || ((k == "Width" || k == "Height") && d < 0)) return LoadResult::BadValue;
        double& field = k == "Left" ? left_ : k == "Top" ? top_ : k == "Width" ? width_ : height_;
        const Prop prop = k == "Left"    ? Prop::Left
                          : k == "Top"   ? Prop::Top
                          : k == "Width" ? Prop::Width
                                         : Prop::Height;
        if (assign(field, d, prop) && prop != Prop::Top) on_resized();
        return LoadResult::Applied;
    }
    if (k == "Visible" || k == "Enabled") {
        if (!p.boolean(b)) return LoadResult::BadValue;
        assign(k == "Visible" ? visible_ : enabled_, b,
               k == "Visible" ? Prop::Visible : Prop::Enabled);
        return LoadResult::Applied;
    }
    if (k == "ForeColor" || k == "BackColor") {
        if (!p.color(c)) return LoadResult::BadValue;
        assign(k == "ForeColor" ? fore_color_ : back_color_, c,
               k == "ForeColor" ? Prop::ForeColor : Prop::BackColor);
        return LoadResult::Applied;
    }
    if (auto r = load_text(p, "ToolTipText", tool_tip_, Prop::ToolTipText)) return *r;
    if (auto r = load_whole(p, "TabIndex", tab_index_, Prop::TabIndex, 0, INT_MAX)) return *r;
    if (k == "Font") {
        // Font = "name", size [, bold] [, italic] [, underline]
        if (p.values.size() < 2 || !p.values[0].quoted) return LoadResult::BadValue;
        forms::Font f;
        f.name = p.values[0].text;
        if (p.values[1].quoted || !parse_number(p.values[1].text, f.size) || !(f.size > 0) ||
            f.size > 2048)
            return LoadResult::BadValue;
        for (std::size_t n = 2; n < p.values.size(); ++n) {
            const std::string& w = p.values[n].text;
            if (p.values[n].quoted) return LoadResult::BadValue;
            if (w == "bold")
                f.bold = true;
            else if (w == "italic")
                f.italic = true;
            else if (w == "underline")
                f.underline = true;
            else
                return LoadResult::BadValue;
        }
        assign(font_, f, Prop::Font);
        return LoadResult::Applied;
    }
    return LoadResult::Unknown;
}

std::optional<LoadResult> Control::load_text(const LayoutProperty& p, std::string_view key,
                                             std::string& field, Prop prop) {
    if (p.index != -1 || p.key != key) return std::nullopt;
    std::string value;
    if (!p.text(value)) return LoadResult::BadValue;
    assign(field, value, prop);
    return LoadResult::Applied;
}

std::optional<LoadResult> Control::load_flag(const LayoutProperty& p, std::string_view key,
                                             bool& field, Prop prop) {
    if (p.index != -1 || p.key != key) return std::nullopt;
    bool value = false;
    if (!p.boolean(value)) return LoadResult::BadValue;
    assign(field, value, prop);
    return LoadResult::Applied;
}

std::optional<LoadResult> Control::load_whole(const LayoutProperty& p, std::string_view key,
                                              int& field, Prop prop, int low, int high) {
    if (p.index != -1 || p.key != key) return std::nullopt;
    int value = 0;
    if (!p.integer(value) || value < low || value > high) return LoadResult::BadValue;
    assign(field, value, prop);
    return LoadResult::Applied;
}

}  // namespace forms
