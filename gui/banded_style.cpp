#include "gui/banded_style.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionComplex>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

namespace gui {

namespace {

// Every pixel of the picture is opaque: put over anything, it shows the same.
bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 255) return false;
        }
    }
    return true;
}

}  // namespace

BandedStyle::BandedStyle(QStyle* base) : QProxyStyle(base) {}

bool BandedStyle::paints_in_bands(const QStyleOptionComplex& option, const QPainter& painter,
                                  const QWidget* widget) const {
    if (option.rect.height() <= kRowsPerBand || option.rect.width() <= 0) return false;
    // A scroll bar painting itself: the style's strokes beyond its box (a handle's shadow)
    // fall outside the widget and never show, in bands or not.
    if (widget == nullptr || painter.device() != widget || option.rect != widget->rect()) {
        return false;
    }
    if ((option.subControls & SC_ScrollBarGroove) == 0) return false;
    if (styleHint(SH_ScrollBar_Transient, &option, widget) != 0) return false;
    // The bands are put in place by a plain copy at whole pixels.
    const QTransform& transform = painter.worldTransform();
    if (transform.type() > QTransform::TxTranslate ||
        transform.dx() != std::round(transform.dx()) ||
        transform.dy() != std::round(transform.dy())) {
        return false;
    }
    const QPaintDevice* device = painter.device();
    if (device == nullptr || device->devicePixelRatio() != 1) return false;
    return !painter.hasClipping() && painter.opacity() == 1 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver;
}

void BandedStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                     QPainter* painter, const QWidget* widget) const {
    if (control != CC_ScrollBar || option == nullptr || painter == nullptr ||
        !paints_in_bands(*option, *painter, widget)) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const QRect whole = option->rect;
    std::vector<QImage> bands;
    for (int top = whole.top(); top <= whole.bottom(); top += kRowsPerBand) {
        QImage band(whole.width(), std::min(kRowsPerBand, whole.bottom() - top + 1),
                    QImage::Format_ARGB32_Premultiplied);
        band.fill(Qt::transparent);
        QPainter on_band(&band);
        on_band.setRenderHints(painter->renderHints());
        on_band.setPen(painter->pen());
        on_band.setBrush(painter->brush());
        on_band.setFont(painter->font());
        on_band.setBackground(painter->background());
        on_band.setBackgroundMode(painter->backgroundMode());
        on_band.setLayoutDirection(painter->layoutDirection());
        on_band.translate(-whole.left(), -top);
        on_band.setBrushOrigin(painter->brushOrigin());
        QProxyStyle::drawComplexControl(control, option, &on_band, widget);
        on_band.end();
        // A scroll bar that leaves pixels of its box to what lies beneath is painted in one go.
        if (!opaque(band)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        bands.push_back(std::move(band));
    }
    int top = whole.top();
    for (const QImage& band : bands) {
        painter->drawImage(QPoint(whole.left(), top), band);
        top += band.height();
    }
}

}  // namespace gui
