#pragma once
// The display list of a picture box: what has been drawn, in the user units of the scale that
// was in force when it was drawn (each primitive carries that scale, so a later Scale does not
// move what is on the picture). Tests read it; the front end paints it in order.

#include <string>
#include <vector>

#include "forms/types.h"

namespace forms {

// The user scale of a picture box and its inside size in twips: user (x, y) lies at
// twips ((x - left) * box_width / width, (y - top) * box_height / height).
struct ScaleFrame {
    double left = 0, top = 0, width = 1, height = 1;
    double box_width = 1, box_height = 1;
    bool operator==(const ScaleFrame&) const = default;

    double x_to_twips(double x) const { return (x - left) * box_width / width; }
    double y_to_twips(double y) const { return (y - top) * box_height / height; }
    double x_from_twips(double tx) const { return left + tx * width / box_width; }
    double y_from_twips(double ty) const { return top + ty * height / box_height; }
};

enum class PrimitiveKind { Line, Box, FilledBox, Dot, Text };

// Draw modes the picture boxes honour: 13 copy pen (the default); 6 invert and 7 xor draw an
// overlay: drawing the identical overlay again removes it and restores what it covered.
inline constexpr int kDrawModeInvert = 6;
inline constexpr int kDrawModeXor = 7;
inline constexpr int kDrawModeCopyPen = 13;

struct Primitive {
    PrimitiveKind kind = PrimitiveKind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // user units; a dot and a text use (x1, y1)
    vb::Color color = 0;                    // pen colour (and fill of a filled box)
    int draw_width = 1;                     // pixels
    int draw_style = 0;                     // 0 solid, 1 dash, 2 dot, 3 dash-dot, ...
    int draw_mode = kDrawModeCopyPen;
    std::string text;  // Text: the string, top-left at (x1, y1)
    Font font;         // Text: the font
    ScaleFrame scale;
    bool operator==(const Primitive&) const = default;

    bool overlay() const { return draw_mode == kDrawModeInvert || draw_mode == kDrawModeXor; }
};

using DisplayList = std::vector<Primitive>;

}  // namespace forms
