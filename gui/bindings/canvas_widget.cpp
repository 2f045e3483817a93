#include "gui/bindings/canvas_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <span>
#include <utility>

#include "gui/bindings/picture_box_binding.h"
#include "gui/qt_style.h"

namespace gui {

namespace {

// Beyond this many items added at once their areas are not counted one by one.
constexpr std::size_t kAreasCounted = 64;

// The rows of the kept picture copied to the screen at a time. Qt's raster engine hands a copy
// of more rows (about a hundred) to its worker threads in parts, and waking them costs the
// painting thread more than copying the rows itself.
constexpr int kRowsPerCopy = 64;

void copy_areas(QImage& to, const QImage& from, const QRegion& areas) {
    QPainter painter(&to);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect& r : areas) painter.drawImage(r, from, r);
}

}  // namespace

CanvasWidget::CanvasWidget(QWidget* parent, forms::PictureBox& box) : QWidget(parent), box_(box) {
    // Every paint fills all that it is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasWidget::set_picture(QPixmap picture) {
    picture_ = std::move(picture);
    kept_.valid = false;
    other_background_.valid = false;
}

void CanvasWidget::forget_painting() {
    drawing_changed();
}

void CanvasWidget::drawing_changed() {
    stale_ = true;
    if (sync_queued_) return;
    sync_queued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            sync_queued_ = false;
            if (!stale_) return;
            if (!isVisible()) return;  // brought up to date when it is next painted
            update(bring_up_to_date());
        },
        Qt::QueuedConnection);
}

void CanvasWidget::paint_kept_anew(const forms::DisplayList& list, std::size_t lasting) {
    kept_.image = QImage(size(), QImage::Format_RGB32);
    kept_.background = box_.BackColor();
    kept_.image.fill(to_qcolor(kept_.background));
    if (!picture_.isNull()) {
        QPainter painter(&kept_.image);
        painter.drawPixmap(0, 0, picture_);
    }
    const std::span items = std::span(list).first(lasting);
    paint_primitives(kept_.image, items);
    kept_.painted = lasting;
    kept_.valid = true;
}

QRegion CanvasWidget::paint_kept_added(const forms::DisplayList& list, std::size_t lasting) {
    const std::span added = std::span(list).subspan(kept_.painted, lasting - kept_.painted);
    if (added.empty()) return {};
    paint_primitives(kept_.image, added);
    kept_.painted = lasting;
    if (added.size() > kAreasCounted) return rect();
    QRegion changed;
    for (const forms::Primitive& p : added) changed += painted_area(p) & rect();
    return changed;
}

QRegion CanvasWidget::bring_up_to_date() {
    stale_ = false;
    if (size().isEmpty()) {
        kept_.valid = false;
        return {};
    }
    const forms::DisplayList& list = box_.display_list();
    const std::size_t lasting = std::min(box_.lasting_count(), list.size());
    const QRect whole = rect();
    QRegion changed;
    // The screen shows the other background: after a swap every pixel of the box changes,
    // whichever kept picture is taken.
    const bool swapped = kept_.background != box_.BackColor();
    if (swapped) std::swap(kept_, other_background_);
    if (!kept_.valid || kept_.image.size() != size() || kept_.background != box_.BackColor() ||
        box_.rewrites() != kept_.rewrites || lasting < kept_.painted) {
        paint_kept_anew(list, lasting);
        changed = whole;
    } else {
        changed = paint_kept_added(list, lasting);
        if (swapped) changed = whole;
    }
    kept_.rewrites = box_.rewrites();
    QRegion top;
    for (const forms::Primitive& p : std::span(list).subspan(lasting)) {
        top += painted_area(p) & whole;
    }
    changed += top_area_;
    changed += top;
    top_area_ = top;
    return changed & whole;
}

void CanvasWidget::paintEvent(QPaintEvent* event) {
    if (size().isEmpty()) return;
    if (stale_ || !kept_.valid || kept_.image.size() != size()) {
        const QRegion rest = bring_up_to_date() - event->region();
        if (!rest.isEmpty()) update(rest);
    }
    const forms::DisplayList& list = box_.display_list();
    const QImage* source = &kept_.image;
    if (kept_.painted < list.size()) {
        if (shown_.size() != kept_.image.size())
            shown_ = QImage(kept_.image.size(), kept_.image.format());
        copy_areas(shown_, kept_.image, event->region());
        paint_primitives(shown_, std::span(list).subspan(kept_.painted));
        source = &shown_;
    }
    QPainter painter(this);
    for (const QRect& r : event->region()) {
        for (int top = r.top(); top <= r.bottom(); top += kRowsPerCopy) {
            const QRect band(r.left(), top, r.width(),
                             std::min(kRowsPerCopy, r.bottom() - top + 1));
            painter.drawImage(band, *source, band);
        }
    }
}

}  // namespace gui
