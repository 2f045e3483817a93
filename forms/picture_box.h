#pragma once
// A picture box: a container, a background picture and a canvas with a user scale.
//
// Scale: ScaleMode 1 twips (default), 3 pixels, 0 user (after Scale or a write of ScaleLeft,
// ScaleTop, ScaleWidth, ScaleHeight). `Scale(x1, y1, x2, y2)` puts (x1, y1) at the top-left
// corner and (x2, y2) at the bottom-right one; y may run upwards (negative ScaleHeight).
// Drawing (Line, PSet, Print) appends to the display list in user units; Cls empties it and
// puts CurrentX/CurrentY at 0; loading a Picture replaces the drawn output as well. Overlays
// drawn in DrawMode 6 or 7 vanish when drawn a second time, uncovering what was beneath.
// Mouse events report user units.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/canvas_store.h"
#include "forms/control.h"
#include "forms/drawing.h"

namespace forms {

enum class LineKind { Line, Box, FilledBox };

// The bytes of a picture file (JPEG), shared between the model and the front end.
using PictureBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

class PictureBox : public Control {
  public:
    static constexpr const char* kTypeName = "PictureBox";
    PictureBox(Form& form, std::string name, int index = -1);
    const char* TypeName() const override { return kTypeName; }
    bool IsContainer() const override { return true; }

    // --- picture ---
    const std::string& Picture() const { return picture_; }  // an image id or path, "" none
    void set_Picture(const std::string& picture);            // by id or path only: no bytes
    // A picture loaded together with its file's bytes, so that it stays shown after the file
    // is gone; `name` names where it came from. New bytes notify Picture even under the same
    // name. The front end draws PictureData() when it is set, else resolves Picture().
    void set_PictureData(const std::string& name, PictureBytes bytes);
    const PictureBytes& PictureData() const { return picture_data_; }
    bool AutoRedraw() const { return auto_redraw_; }
    void set_AutoRedraw(bool v) { assign(auto_redraw_, v, Prop::Drawing); }

    // --- scale ---
    int ScaleMode() const { return scale_mode_; }
    void set_ScaleMode(int mode);  // 0 user, 1 twips, 2 points, 3 pixels, 5 inches, 6 mm, 7 cm
    void Scale(double x1, double y1, double x2, double y2);  // equal corners: error 380
    void ScaleReset();                                       // Scale without arguments
    double ScaleLeft() const { return scale_left_; }
    double ScaleTop() const { return scale_top_; }
    double ScaleWidth() const { return scale_width_; }
    double ScaleHeight() const { return scale_height_; }
    void set_ScaleLeft(double v);    // not finite: error 380
    void set_ScaleTop(double v);     // not finite: error 380
    void set_ScaleWidth(double v);   // 0 or not finite: error 380
    void set_ScaleHeight(double v);  // 0 or not finite: error 380
    ScaleFrame scale_frame() const;

    // --- pen ---
    double CurrentX() const { return current_x_; }
    double CurrentY() const { return current_y_; }
    void set_CurrentX(double x) { current_x_ = x; }
    void set_CurrentY(double y) { current_y_ = y; }
    int DrawWidth() const { return draw_width_; }
    void set_DrawWidth(int pixels);  // 1..32767, else error 380
    int DrawStyle() const { return draw_style_; }
    void set_DrawStyle(int style);  // 0..6
    int DrawMode() const { return draw_mode_; }
    void set_DrawMode(int mode);  // 1..16
    vb::Color FillColor() const { return fill_color_; }
    void set_FillColor(vb::Color c) { fill_color_ = c; }

    // --- drawing ---
    void Cls();
    // A line (or box) in user units; no colour: ForeColor. CurrentX/Y go to (x2, y2).
    void Line(double x1, double y1, double x2, double y2, std::optional<vb::Color> color = {},
              LineKind kind = LineKind::Line);
    // A line from (CurrentX, CurrentY).
    void LineTo(double x2, double y2, std::optional<vb::Color> color = {});
    void PSet(double x, double y, std::optional<vb::Color> color = {});
    // A line like Line's that TakeBack removes again, showing exactly what it covered.
    DrawnId RemovableLine(double x1, double y1, double x2, double y2, vb::Color color);
    // Takes back a removable line; nothing when it is gone already (Cls, a new picture).
    void TakeBack(DrawnId id);
    // Text at (CurrentX, CurrentY), top-left. With a new line, CurrentX returns to ScaleLeft
    // and CurrentY moves one line down; without, CurrentX moves past the text.
    void Print(const std::string& text, bool new_line = true);
    // Approximate metrics (forms/text_metrics.h) in user units, always positive.
    double TextWidth(const std::string& text) const;
    double TextHeight(const std::string& text = "") const;
    // The colour shown at a point: the topmost primitive covering it, else BackColor;
    // -1 outside the picture. Text does not count. Overlays give the plain colour they show
    // (system colours resolved).
    long Point(double x, double y) const;

    // What is drawn, in order. Drawing the same place again in copy-pen mode replaces what was
    // there (forms/canvas_store.h), so the list does not grow when a cursor is erased and
    // redrawn point by point.
    // The observers hear of a change of the drawing (Prop::Drawing) once until the list is next
    // read through one of these three: a plot of thousands of items drawn in one handler is
    // one notification.
    const DisplayList& display_list() const;
    // What of the list a painter may keep painted (forms/canvas_store.h): the items before the
    // first removable line, unchanged while `rewrites()` stays the same.
    std::size_t lasting_count() const;
    std::uint64_t rewrites() const;

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    void on_resized() override;
    void to_mouse_units(double& x, double& y) const override;

  private:
    void add(Primitive p);
    // Tells the observers that the drawing changed, unless they were told and have not read it.
    void drawing_changed();
    Primitive line_primitive(double x1, double y1, double x2, double y2, vb::Color color,
                             PrimitiveKind kind);
    Primitive pen(PrimitiveKind kind, vb::Color color) const;
    double twips_per_unit() const;  // of a fixed ScaleMode

    void replace_picture(const std::string& name, PictureBytes bytes);

    std::string picture_;
    PictureBytes picture_data_;
    bool auto_redraw_ = false;
    int scale_mode_ = 1;
    double scale_left_ = 0, scale_top_ = 0, scale_width_ = 0, scale_height_ = 0;
    double current_x_ = 0, current_y_ = 0;
    int draw_width_ = 1;
    int draw_style_ = 0;
    int draw_mode_ = kDrawModeCopyPen;
    vb::Color fill_color_ = 0;
    CanvasStore canvas_;
    mutable bool drawing_told_ = false;  // a change was notified and the list not read since
};

}  // namespace forms
