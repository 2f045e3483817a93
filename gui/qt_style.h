#pragma once
// The model's units, colours and fonts in Qt terms.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include "forms/types.h"
#include "vb/color.h"

namespace gui {

// The family every text is shown in; set once at start from what is installed.
void set_ui_font_family(const QString& family);
const QString& ui_font_family();
// "WenQuanYi Zen Hei" when installed, else the system's default family.
QString preferred_ui_font_family();

int twips_to_px(double twips);
double px_to_twips(double px);
QRect twips_rect(double left, double top, double width, double height);

QColor to_qcolor(vb::Color color);

// Sets a text role for the enabled states only (active and inactive windows): a disabled
// widget keeps the style's disabled colour, so that it looks disabled.
void set_enabled_text_color(QPalette& palette, QPalette::ColorRole role, const QColor& color);

// The model's font at the layout's 96 dots per inch (9 points are 12 pixels). A family that
// is not installed (the original's Chinese system fonts) becomes the UI family.
QFont to_qfont(const forms::Font& font);

}  // namespace gui
