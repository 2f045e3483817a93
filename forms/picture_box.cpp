#include "forms/picture_box.h"

#include <algorithm>
#include <cmath>

#include "forms/errors.h"
#include "forms/text_metrics.h"

namespace forms {

PictureBox::PictureBox(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {
    on_resized();
}

void PictureBox::set_Picture(const std::string& picture) {
    replace_picture(picture, nullptr);
}

void PictureBox::set_PictureData(const std::string& name, PictureBytes bytes) {
    replace_picture(name, std::move(bytes));
}

void PictureBox::replace_picture(const std::string& name, PictureBytes bytes) {
    // A new picture (also the empty one) replaces what was drawn on the box.
    const bool had_drawing = canvas_.clear();
    if (name != picture_ || bytes != picture_data_) {
        picture_ = name;
        picture_data_ = std::move(bytes);
        notify(Prop::Picture);
    }
    if (had_drawing) drawing_changed();
}

double PictureBox::twips_per_unit() const {
    switch (scale_mode_) {
        case 2:
            return 20.0;  // points
        case 3:
            return kTwipsPerPixel;  // pixels
        case 5:
            return 1440.0;  // inches
        case 6:
            return 1440.0 / 25.4;  // millimetres
        case 7:
            return 1440.0 / 2.54;  // centimetres
        default:
            return 1.0;  // twips
    }
}

void PictureBox::on_resized() {
    if (scale_mode_ == 0) return;  // a user scale keeps its numbers
    scale_left_ = 0;
    scale_top_ = 0;
    scale_width_ = Width() / twips_per_unit();
    scale_height_ = Height() / twips_per_unit();
    notify(Prop::Scale);
}

void PictureBox::set_ScaleMode(int mode) {
    if (mode < 0 || mode > 7 || mode == 4) vb::raise(err::kInvalidPropertyValue);
    if (mode == scale_mode_) return;
    scale_mode_ = mode;
    if (mode != 0)
        on_resized();
    else
        notify(Prop::Scale);
}

void PictureBox::Scale(double x1, double y1, double x2, double y2) {
    if (x1 == x2 || y1 == y2 || !std::isfinite(x2 - x1) || !std::isfinite(y2 - y1))
        vb::raise(err::kInvalidPropertyValue);
    scale_mode_ = 0;
    scale_left_ = x1;
    scale_top_ = y1;
    scale_width_ = x2 - x1;
    scale_height_ = y2 - y1;
    notify(Prop::Scale);
}

void PictureBox::ScaleReset() {
    scale_mode_ = 1;
    on_resized();
}

void PictureBox::set_ScaleLeft(double v) {
    if (!std::isfinite(v)) vb::raise(err::kInvalidPropertyValue);
    scale_mode_ = 0;
    scale_left_ = v;
    notify(Prop::Scale);
}

void PictureBox::set_ScaleTop(double v) {
    if (!std::isfinite(v)) vb::raise(err::kInvalidPropertyValue);
    scale_mode_ = 0;
    scale_top_ = v;
    notify(Prop::Scale);
}

void PictureBox::set_ScaleWidth(double v) {
    if (v == 0 || !std::isfinite(v)) vb::raise(err::kInvalidPropertyValue);
    scale_mode_ = 0;
    scale_width_ = v;
    notify(Prop::Scale);
}

void PictureBox::set_ScaleHeight(double v) {
    if (v == 0 || !std::isfinite(v)) vb::raise(err::kInvalidPropertyValue);
    scale_mode_ = 0;
    scale_height_ = v;
    notify(Prop::Scale);
}

ScaleFrame PictureBox::scale_frame() const {
    ScaleFrame f;
    f.left = scale_left_;
    f.top = scale_top_;
    f.width = scale_width_ == 0 ? 1 : scale_width_;
    f.height = scale_height_ == 0 ? 1 : scale_height_;
    f.box_width = Width() == 0 ? 1 : Width();
    f.box_height = Height() == 0 ? 1 : Height();
    return f;
}

void PictureBox::set_DrawWidth(int pixels) {
    if (pixels < 1 || pixels > 32767) vb::raise(err::kInvalidPropertyValue);
    draw_width_ = pixels;
}

void PictureBox::set_DrawStyle(int style) {
    if (style < 0 || style > 6) vb::raise(err::kInvalidPropertyValue);
    draw_style_ = style;
}

void PictureBox::set_DrawMode(int mode) {
    if (mode < 1 || mode > 16) vb::raise(err::kInvalidPropertyValue);
    draw_mode_ = mode;
}

void PictureBox::Cls() {
    current_x_ = 0;
    current_y_ = 0;
    if (canvas_.clear()) drawing_changed();
}

Primitive PictureBox::pen(PrimitiveKind kind, vb::Color color) const {
    Primitive p;
    p.kind = kind;
    p.color = color;
    p.draw_width = draw_width_;
    p.draw_style = draw_style_;
    p.draw_mode = draw_mode_;
    p.scale = scale_frame();
    return p;
}

void PictureBox::add(Primitive p) {
    canvas_.add(std::move(p));
    drawing_changed();
}

void PictureBox::drawing_changed() {
    if (drawing_told_) return;
    drawing_told_ = true;
    notify(Prop::Drawing);
}

const DisplayList& PictureBox::display_list() const {
    drawing_told_ = false;
    return canvas_.primitives();
}

std::size_t PictureBox::lasting_count() const {
    drawing_told_ = false;
    return canvas_.lasting_count();
}

std::uint64_t PictureBox::rewrites() const {
    drawing_told_ = false;
    return canvas_.rewrites();
}

Primitive PictureBox::line_primitive(double x1, double y1, double x2, double y2, vb::Color color,
                                     PrimitiveKind kind) {
    Primitive p = pen(kind, color);
    p.x1 = x1;
    p.y1 = y1;
    p.x2 = x2;
    p.y2 = y2;
    current_x_ = x2;
    current_y_ = y2;
    return p;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, std::optional<vb::Color> color,
                      LineKind kind) {
    const PrimitiveKind k = kind == LineKind::Line  ? PrimitiveKind::Line
                            : kind == LineKind::Box ? PrimitiveKind::Box
                                                    : PrimitiveKind::FilledBox;
    add(line_primitive(x1, y1, x2, y2, color.value_or(ForeColor()), k));
}

DrawnId PictureBox::RemovableLine(double x1, double y1, double x2, double y2, vb::Color color) {
    const DrawnId id =
        canvas_.add_removable(line_primitive(x1, y1, x2, y2, color, PrimitiveKind::Line));
    drawing_changed();
    return id;
}

void PictureBox::TakeBack(DrawnId id) {
    if (canvas_.take_back(id)) drawing_changed();
}

void PictureBox::LineTo(double x2, double y2, std::optional<vb::Color> color) {
    Line(current_x_, current_y_, x2, y2, color);
}

void PictureBox::PSet(double x, double y, std::optional<vb::Color> color) {
    Primitive p = pen(PrimitiveKind::Dot, color.value_or(ForeColor()));
    p.x1 = p.x2 = x;
    p.y1 = p.y2 = y;
    current_x_ = x;
    current_y_ = y;
    add(std::move(p));
}

void PictureBox::Print(const std::string& text, bool new_line) {
    Primitive p = pen(PrimitiveKind::Text, ForeColor());
    p.x1 = p.x2 = current_x_;
    p.y1 = p.y2 = current_y_;
    p.text = text;
    p.font = Font();
    const ScaleFrame f = p.scale;
    if (new_line) {
        current_x_ = scale_left_;
        current_y_ += text_height_twips(Font()) * f.height / f.box_height;
    } else {
        current_x_ += text_width_twips(text, Font()) * f.width / f.box_width;
    }
    add(std::move(p));
}

double PictureBox::TextWidth(const std::string& text) const {
    const ScaleFrame f = scale_frame();
    return std::fabs(text_width_twips(text, Font()) * f.width / f.box_width);
}

double PictureBox::TextHeight(const std::string& /*text*/) const {
    const ScaleFrame f = scale_frame();
    return std::fabs(text_height_twips(Font()) * f.height / f.box_height);
}

long PictureBox::Point(double x, double y) const {
    const ScaleFrame f = scale_frame();
    const double tx = f.x_to_twips(x);
    const double ty = f.y_to_twips(y);
    if (!(tx >= 0 && tx <= Width() && ty >= 0 && ty <= Height())) return -1;
    return canvas_.colour_at(tx, ty, Width(), Height(), BackColor());
}

void PictureBox::to_mouse_units(double& x, double& y) const {
    const ScaleFrame f = scale_frame();
    x = f.x_from_twips(x);
    y = f.y_from_twips(y);
}

LoadResult PictureBox::load_property(const LayoutProperty& p) {
    std::string s;
    bool b = false;
    int i = 0;
    if (p.index == -1 && p.key == "Picture") {
        if (!p.text(s)) return LoadResult::BadValue;
        replace_picture(s, nullptr);
        return LoadResult::Applied;
    }
    if (p.index == -1 && p.key == "AutoRedraw") {
        if (!p.boolean(b)) return LoadResult::BadValue;
        assign(auto_redraw_, b, Prop::Drawing);
        return LoadResult::Applied;
    }
    if (p.index == -1 && p.key == "ScaleMode") {
        if (!p.integer(i) || i < 1 || i > 7 || i == 4) return LoadResult::BadValue;
        scale_mode_ = i;
        on_resized();
        return LoadResult::Applied;
    }
    if (p.index == -1 && (p.key == "DrawWidth" || p.key == "DrawStyle" || p.key == "DrawMode")) {
        if (!p.integer(i)) return LoadResult::BadValue;
        const int lo = p.key == "DrawStyle" ? 0 : 1;
        const int hi = p.key == "DrawWidth" ? 32767 : p.key == "DrawStyle" ? 6 : 16;
        if (i < lo || i > hi) return LoadResult::BadValue;
        (p.key == "DrawWidth" ? draw_width_ : p.key == "DrawStyle" ? draw_style_ : draw_mode_) = i;
        return LoadResult::Applied;
    }
    if (p.index == -1 && p.key == "FillColor") {
        vb::Color c = 0;
        if (!p.color(c)) return LoadResult::BadValue;
        fill_color_ = c;
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
