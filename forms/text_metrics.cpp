#include "forms/text_metrics.h"

#include "forms/utf8.h"

namespace forms {

double text_width_twips(std::string_view text, const Font& font) {
    const double em = font.size * kTwipsPerPoint;
    double width = 0;
    for (char32_t c : utf8::decode(text)) width += c < 0x80 ? em / 2 : em;
    return width;
}

double text_height_twips(const Font& font) {
    return font.size * kTwipsPerPoint;
}

}  // namespace forms
