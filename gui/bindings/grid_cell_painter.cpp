#include "gui/bindings/grid_cell_painter.h"

#include <QHashFunctions>
#include <QPaintDevice>
#include <QPainter>

namespace gui {

namespace {

// Whether the style's painting of the cell can be kept as a picture and copied: an opaque
// background fills all of the cell, under a text and nothing else, on a painter that only
// moves (no scaling, no rotation).
bool keepable(const QStyleOptionViewItem& cell, const QPainter& painter) {
    if (cell.features &
        (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)) {
        return false;
    }
    if (cell.backgroundBrush.style() != Qt::SolidPattern || !cell.backgroundBrush.isOpaque()) {
        return false;
    }
    // The current cell with the focus is left to the style: copied, the corners of its focus
    // frame came out unlike the style's own.
    if (cell.state & QStyle::State_HasFocus) return false;
    return painter.transform().type() <= QTransform::TxTranslate && !cell.rect.isEmpty();
}

}  // namespace

size_t qHash(const GridCellPainter::Look& look, size_t seed) {
    return qHashMulti(seed, look.text, look.font, look.size.width(), look.size.height(),
                      look.pixel_ratio, look.alignment, look.state, look.features, look.elide,
                      look.direction, look.background, look.palette, look.foreground,
                      look.own_foreground);
}

void GridCellPainter::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    if (!keepable(cell, *painter)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    Look look;
    look.text = cell.text;
    look.font = cell.font;
    look.size = cell.rect.size();
    look.pixel_ratio = painter->device() != nullptr ? painter->device()->devicePixelRatio() : 1.0;
    look.alignment = static_cast<int>(cell.displayAlignment);
    look.state = static_cast<int>(cell.state);
    look.features = static_cast<int>(cell.features);
    look.elide = static_cast<int>(cell.textElideMode);
    look.direction = static_cast<int>(cell.direction);
    look.background = cell.backgroundBrush.color().rgba();
    // The palette as the view gave it; a cell's own text colour, which initStyleOption puts
    // into a palette of its own, by itself.
    look.palette = option.palette.cacheKey();
    const QVariant foreground = index.data(Qt::ForegroundRole);
    look.own_foreground = foreground.isValid();
    if (look.own_foreground) look.foreground = foreground.value<QBrush>().color().rgba();

    auto kept = kept_.constFind(look);
    if (kept == kept_.constEnd()) {
        QImage picture(look.size * look.pixel_ratio, QImage::Format_RGB32);
        const qint64 pixels = qint64(picture.width()) * picture.height();
        if (kept_pixels_ + pixels > kKeptPixels) {
            kept_.clear();
            kept_pixels_ = 0;
        }
        kept_pixels_ += pixels;
        picture.setDevicePixelRatio(look.pixel_ratio);
        {
            QPainter on_picture(&picture);
            QStyleOptionViewItem at_origin = option;
            at_origin.rect.moveTo(0, 0);
            QStyledItemDelegate::paint(&on_picture, at_origin, index);
        }
        kept = kept_.insert(look, std::move(picture));
    }
    painter->drawImage(option.rect.topLeft(), *kept);
}

}  // namespace gui
