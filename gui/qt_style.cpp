/*
 * Converts the form model's twips, colours and fonts into Qt values. Fonts share one piece of
 * state, the fallback family: it is chosen on first need unless it was set before, and to_qfont
 * uses it for names that are empty or not installed.
 */
#include "gui/qt_style.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHash>
#include <cmath>

#include "gui/qt_text.h"

namespace gui {

namespace {

QString& family_slot() {
    static QString family;
    return family;
}

// Asked for every font a control is given: the answer is kept per name, and the question is
// put to the one family alone (listing every family populates each of them, which costs
// milliseconds at start-up).
bool installed(const QString& family) {
    static QHash<QString, bool> known;
    // Case-folded, so "Arial" and "ARIAL" share one entry; misses are kept as well as hits.
    const QString key = family.toCaseFolded();
    auto it = known.constFind(key);
    if (it == known.constEnd()) it = known.insert(key, !QFontDatabase::styles(family).isEmpty());
    return *it;
}

}  // namespace

void set_ui_font_family(const QString& family) {
    family_slot() = family;
}

const QString& ui_font_family() {
    QString& family = family_slot();
    // Setting an empty family therefore makes the next call choose again.
    if (family.isEmpty()) family = preferred_ui_font_family();
    return family;
}

QString preferred_ui_font_family() {
    const QString preferred = QStringLiteral("WenQuanYi Zen Hei");
    if (installed(preferred)) return preferred;
    return QApplication::font().family();
}

int twips_to_px(double twips) {
    // NaN, infinity and huge values are dealt with before the cast, which is undefined for what an
    // int cannot hold.
    if (!std::isfinite(twips)) return 0;
    const double px = std::round(twips / forms::kTwipsPerPixel);
    if (px > 1e6) return 1000000;
    if (px < -1e6) return -1000000;
    return static_cast<int>(px);
}

double px_to_twips(double px) {
    return px * forms::kTwipsPerPixel;
}

QRect twips_rect(double left, double top, double width, double height) {
    // Position and size are rounded separately; a negative size becomes 0.
    return QRect(twips_to_px(left), twips_to_px(top), std::max(0, twips_to_px(width)),
                 std::max(0, twips_to_px(height)));
}

QColor to_qcolor(vb::Color color) {
    const vb::Color rgb = vb::system_color_to_rgb(color);
    // Red is the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(rgb & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                  static_cast<int>((rgb >> 16) & 0xFF));
}

void set_enabled_text_color(QPalette& palette, QPalette::ColorRole role, const QColor& color) {
    // The Disabled group is left alone, so disabled text keeps its own colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, role, color);
    }
}

QFont to_qfont(const forms::Font& font) {
    QString family = from_utf8(font.name);
    if (family.isEmpty() || !installed(family)) family = ui_font_family();
    QFont out(family);
    const double px = font.size * forms::kTwipsPerPoint / forms::kTwipsPerPixel;
    // Qt refuses pixel sizes below 1, so 0.3 rounds to 0 and becomes 1.
    out.setPixelSize(std::max(1, static_cast<int>(std::lround(std::isfinite(px) ? px : 12.0))));
    out.setBold(font.bold);
    out.setItalic(font.italic);
    out.setUnderline(font.underline);
    return out;
}

}  // namespace gui
