#include "gui/bindings/picture_box_binding.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <optional>

#include "gui/bindings/canvas_widget.h"
#include "gui/qt_style.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

Qt::PenStyle pen_style(int draw_style) {
    switch (draw_style) {
        case 1:
            return Qt::DashLine;
        case 2:
            return Qt::DotLine;
        case 3:
            return Qt::DashDotLine;
        case 4:
            return Qt::DashDotDotLine;
        case 5:
            return Qt::NoPen;
        default:
            return Qt::SolidLine;
    }
}

QPointF to_px(const forms::ScaleFrame& scale, double x, double y) {
    double px = scale.x_to_twips(x) / forms::kTwipsPerPixel;
    double py = scale.y_to_twips(y) / forms::kTwipsPerPixel;
    // Far-away or broken coordinates are clamped so that painting stays sane.
    constexpr double kLimit = 1e6;
    if (!std::isfinite(px)) px = 0;
    if (!std::isfinite(py)) py = 0;
    // Every point goes to the centre of the pixel it falls in: a line and the points set
    // along it then cover the same pixels, so a cursor erased point by point leaves nothing
    // of itself behind.
    return {std::floor(std::clamp(px, -kLimit, kLimit)) + 0.5,
            std::floor(std::clamp(py, -kLimit, kLimit)) + 0.5};
}

}  // namespace

void paint_display_list(QImage& image, const forms::DisplayList& list) {
    paint_primitives(image, list);
}

namespace {

// A thin solid line along a row or a column of pixels, from one pixel centre to another, in
// copy-pen mode: the raster engine covers exactly the pixels from its one end to the other, as
// filling that rectangle does, at a small part of the cost (a plot's grid is thousands of such
// dashes). A line of no length is left to the pen, which draws it otherwise.
std::optional<QRect> thin_straight_line(const forms::Primitive& p, QPointF a, QPointF b) {
    if (p.kind != forms::PrimitiveKind::Line || p.draw_width > 1 || p.overlay()) return {};
    if (pen_style(p.draw_style) != Qt::SolidLine) return {};
    if (a.x() != b.x() && a.y() != b.y()) return {};
    if (a == b) return {};
    // The points lie on pixel centres (to_px): the pixels are those of the floored ends.
    const QPoint pa(static_cast<int>(std::floor(a.x())), static_cast<int>(std::floor(a.y())));
    const QPoint pb(static_cast<int>(std::floor(b.x())), static_cast<int>(std::floor(b.y())));
    return QRect(QPoint(std::min(pa.x(), pb.x()), std::min(pa.y(), pb.y())),
                 QPoint(std::max(pa.x(), pb.x()), std::max(pa.y(), pb.y())));
}

// Paints primitives in order, setting the painter's mode and pen only when they change.
class PrimitivePainter {
  public:
    explicit PrimitivePainter(QImage& image) : painter_(&image) { painter_.setBrush(Qt::NoBrush); }

    void paint(const forms::Primitive& p) {
        set_mode(p.draw_mode == forms::kDrawModeXor      ? QPainter::RasterOp_SourceXorDestination
                 : p.draw_mode == forms::kDrawModeInvert ? QPainter::RasterOp_NotDestination
                                                         : QPainter::CompositionMode_SourceOver);
        const QColor color = to_qcolor(p.color);
        const QPointF a = to_px(p.scale, p.x1, p.y1);
        const QPointF b = to_px(p.scale, p.x2, p.y2);
        if (const std::optional<QRect> pixels = thin_straight_line(p, a, b)) {
            painter_.fillRect(*pixels, color);
            return;
        }
        set_pen(color, std::max(1, p.draw_width), pen_style(p.draw_style));
        switch (p.kind) {
            case forms::PrimitiveKind::Line:
                painter_.drawLine(a, b);
                break;
            case forms::PrimitiveKind::Box:
                painter_.drawRect(QRectF(a, b).normalized());
                break;
            case forms::PrimitiveKind::FilledBox:
                painter_.fillRect(QRectF(a, b).normalized(), color);
                break;
            case forms::PrimitiveKind::Dot:
                // A point of one pixel fills the pixel that a line through it covers (the
                // raster engine draws such a point elsewhere, or not at all).
                if (p.draw_width <= 1) {
                    painter_.fillRect(QRectF(std::floor(a.x()), std::floor(a.y()), 1, 1), color);
                } else {
                    painter_.drawPoint(a);
                }
                break;
            case forms::PrimitiveKind::Text: {
                painter_.setFont(to_qfont(p.font));
                const QFontMetrics metrics(painter_.font());
                painter_.drawText(a + QPointF(0, metrics.ascent()), from_utf8(p.text));
                break;
            }
        }
    }

  private:
    void set_mode(QPainter::CompositionMode mode) {
        if (mode == mode_) return;
        painter_.setCompositionMode(mode);
        mode_ = mode;
    }

    void set_pen(const QColor& color, int width, Qt::PenStyle style) {
        if (pen_set_ && color == pen_color_ && width == pen_width_ && style == pen_style_) return;
        QPen pen(color, width, style);
        pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::SquareCap);
        painter_.setPen(pen);
        pen_set_ = true;
        pen_color_ = color;
        pen_width_ = width;
        pen_style_ = style;
    }

    QPainter painter_;
    QPainter::CompositionMode mode_ = QPainter::CompositionMode_SourceOver;
    bool pen_set_ = false;
    QColor pen_color_;
    int pen_width_ = 0;
    Qt::PenStyle pen_style_ = Qt::SolidLine;
};

}  // namespace

void paint_primitives(QImage& image, std::span<const forms::Primitive> items) {
    PrimitivePainter painter(image);
    for (const forms::Primitive& p : items) painter.paint(p);
}

QRect painted_area(const forms::Primitive& p) {
    const QPointF a = to_px(p.scale, p.x1, p.y1);
    if (p.kind == forms::PrimitiveKind::Text) {
        const QFontMetrics metrics(to_qfont(p.font));
        const QRect text = metrics.boundingRect(from_utf8(p.text));
        // The glyphs' overhang beyond the metrics' box, with a margin.
        return text.translated(a.toPoint() + QPoint(0, metrics.ascent()))
            .adjusted(-3, -3, 3 + metrics.maxWidth() / 4, 3);
    }
    const QPointF b = to_px(p.scale, p.x2, p.y2);
    // The pen reaches half its width beyond the line (more with round caps): a margin of one
    // width and two pixels covers every end and corner.
    const int reach = std::max(1, p.draw_width) + 2;
    const QRectF span(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                      QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    return span.toAlignedRect().adjusted(-reach, -reach, reach, reach);
}

QPixmap load_picture(const std::string& picture) {
    if (picture.empty()) return {};
    QPixmap pixmap;
    if (!pixmap.load(from_utf8(picture))) return {};
    return pixmap;
}

QPixmap load_picture(const forms::PictureBox& box) {
    const forms::PictureBytes& bytes = box.PictureData();
    if (!bytes || bytes->empty()) return load_picture(box.Picture());
    // Bytes the model already holds (their file may be gone): decoded as they are.
    QPixmap pixmap;
    if (!pixmap.loadFromData(bytes->data(), static_cast<uint>(bytes->size()))) return {};
    return pixmap;
}

PictureBoxBinding::PictureBoxBinding(FormView& view, forms::PictureBox& box, QWidget* parent)
    : ControlBinding(view, box, new CanvasWidget(parent, box)), box_(box) {
    widget()->setFocusPolicy(Qt::NoFocus);
}

void PictureBoxBinding::show_specific(forms::Prop p) {
    auto* canvas = static_cast<CanvasWidget*>(widget());
    if (p == forms::Prop::Picture) canvas->set_picture(load_picture(box_));
    // Each drawn item carries the scale it was drawn in: a new scale changes no pixel.
    if (p == forms::Prop::Picture || p == forms::Prop::BackColor) {
        canvas->forget_painting();
    } else if (p == forms::Prop::Drawing) {
        canvas->drawing_changed();
    }
}

}  // namespace gui
