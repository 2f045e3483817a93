#pragma once
// The program's look (Fusion) with its tall scroll bars painted a band of rows at a time.
// Qt's raster engine hands a gradient fill of more than about a hundred rows to its worker
// threads in parts; a grid's scroll bar is such a fill at every paint, and waking the threads
// costs the painting thread far more than filling the rows itself. Each band is painted whole
// into a picture of its own rows (the style's own clipping cannot reach past them) and put in
// its place. Only a scroll bar painting its own widget is painted so, and only where that shows
// the pixels of one paint in one go; otherwise (a painter that clips, scales or fades, a scroll
// bar that does not cover its box) it is painted in one go.

#include <QProxyStyle>

namespace gui {

class BandedStyle : public QProxyStyle {
  public:
    // Rows painted at a time: few enough that the raster engine fills them on its own.
    static constexpr int kRowsPerBand = 64;

    // Takes `base` over (QProxyStyle's rule).
    explicit BandedStyle(QStyle* base);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

  private:
    // Whether the scroll bar may be painted in bands onto `painter`.
    bool paints_in_bands(const QStyleOptionComplex& option, const QPainter& painter,
                         const QWidget* widget) const;
};

}  // namespace gui
