#pragma once
// Approximate text metrics, the same for the model and its tests (the front end measures
// with real fonts when it paints). One em is the font size in points, 20 twips per point:
// a line is one em high, a CJK or other non-ASCII character one em wide, an ASCII character
// half an em wide. A 9-point font thus gives lines of 180 twips (12 pixels).

#include <string_view>

#include "forms/types.h"

namespace forms {

double text_width_twips(std::string_view text, const Font& font);
double text_height_twips(const Font& font);

}  // namespace forms
