#pragma once
// A line drawn on a form or container from (X1, Y1) to (X2, Y2), twips. No events.

#include "forms/control.h"

namespace forms {

class LineShape : public Control {
  public:
    static constexpr const char* kTypeName = "Line";
    LineShape(Form& form, std::string name, int index = -1)
        : Control(form, std::move(name), index) {}
    const char* TypeName() const override { return kTypeName; }

    double X1() const { return x1_; }
    double Y1() const { return y1_; }
    double X2() const { return x2_; }
    double Y2() const { return y2_; }
    void set_X1(double v) { assign(x1_, v, Prop::LineEnds); }
    void set_Y1(double v) { assign(y1_, v, Prop::LineEnds); }
    void set_X2(double v) { assign(x2_, v, Prop::LineEnds); }
    void set_Y2(double v) { assign(y2_, v, Prop::LineEnds); }
    vb::Color BorderColor() const { return border_color_; }
    void set_BorderColor(vb::Color c) { assign(border_color_, c, Prop::BorderColor); }
    int BorderWidth() const { return border_width_; }
    void set_BorderWidth(int w) { assign(border_width_, w < 1 ? 1 : w, Prop::BorderWidth); }

    LoadResult load_property(const LayoutProperty& p) override {
        double d = 0;
        vb::Color c = 0;
        int i = 0;
        if (p.index != -1) return Control::load_property(p);
        if (p.key == "X1" || p.key == "Y1" || p.key == "X2" || p.key == "Y2") {
            if (!p.number(d)) return LoadResult::BadValue;
            (p.key == "X1" ? x1_ : p.key == "Y1" ? y1_ : p.key == "X2" ? x2_ : y2_) = d;
            notify(Prop::LineEnds);
            return LoadResult::Applied;
        }
        if (p.key == "BorderColor") {
            if (!p.color(c)) return LoadResult::BadValue;
            set_BorderColor(c);
            return LoadResult::Applied;
        }
        if (p.key == "BorderWidth") {
            if (!p.integer(i) || i < 1 || i > 8192) return LoadResult::BadValue;
            set_BorderWidth(i);
            return LoadResult::Applied;
        }
        return Control::load_property(p);
    }

  protected:
    bool can_take_focus() const override { return false; }

  private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    vb::Color border_color_ = 0;
    int border_width_ = 1;
};

}  // namespace forms
