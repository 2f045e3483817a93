#pragma once
// The painter of a grid's cells: Qt's own item painting, kept. A cell is painted once by the
// style into a picture of its own, which later paints of a cell that looks the same (text,
// alignment, colours, font, size, state) copy: showing a table again, or scrolling it, lays out
// and shapes no text. A cell whose look the copy cannot keep exactly (a background that lets
// the grid show through, a decoration, a check box) is painted by the style each time.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

namespace gui {

class GridCellPainter : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // How many cell pictures are kept.
    qsizetype kept_count() const { return kept_.size(); }

    // Everything the style's painting of a cell depends on, but its place.
    struct Look {
        QString text;
        QFont font;
        QSize size;
        qreal pixel_ratio = 1;
        int alignment = 0, state = 0, features = 0, elide = 0, direction = 0;
        QRgb background = 0;
        qint64 palette = 0;
        QRgb foreground = 0;  // the cell's own text colour, when it has one
        bool own_foreground = false;
        bool operator==(const Look&) const = default;
    };

  private:
    // The pixels of kept pictures (4 MB) beyond which they are dropped and painted again as
    // they are needed: the cells a grid shows at once take a small part of it.
    static constexpr qint64 kKeptPixels = qint64(1) << 20;

    mutable QHash<Look, QImage> kept_;
    mutable qint64 kept_pixels_ = 0;
};

size_t qHash(const GridCellPainter::Look& look, size_t seed = 0);

}  // namespace gui
