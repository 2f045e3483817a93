#include "gui/bindings/frame_binding.h"

#include <qdrawutil.h>

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace gui {

namespace {

// A group drawn as the program's frames look: an etched border and the caption on the frame's
// background over it. The caption may be set in a larger font than the program's (the selected
// test panel's): the border stays where a caption in the program's font puts it, and the larger
// caption grows down over the border inside the frame's top margin, instead of pushing the
// border into the first row of the frame's controls. (Drawn here rather than by the style,
// whose group border is a picture it loads when the first frame is painted, milliseconds of
// the program's first paint.)
class CaptionedFrame : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

    // A new caption asks for the repaint of the caption's strip only: the border and the
    // controls inside stay as painted (a view that switches its caption with its content, a
    // plot and a table, would otherwise paint all the frame holds twice). A caption that comes
    // or goes moves the border: then the whole frame.
    void set_caption(const QString& caption) {
        if (caption == title()) return;
        if (title().isEmpty() || caption.isEmpty() || !updatesEnabled()) {
            setTitle(caption);
            return;
        }
        const QRect before = caption_strip();
        setAttribute(Qt::WA_UpdatesDisabled, true);
        setTitle(caption);
        setAttribute(Qt::WA_UpdatesDisabled, false);
        update(before | caption_strip());
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QString shown = title();
        shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        const int top = shown.isEmpty() ? 0 : QFontMetrics(program_font()).height() / 2;
        qDrawShadeRect(&painter, QRect(0, top, width(), height() - top), palette(), true, 1, 0);
        if (shown.isEmpty()) return;
        constexpr int kIndent = 8, kPad = 2;
        const QFontMetrics caption(font());
        const QRect text(kIndent, 0, caption.horizontalAdvance(shown) + 2 * kPad, caption.height());
        painter.fillRect(text, palette().brush(QPalette::Window));
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(text.adjusted(kPad, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignTop, shown);
    }

  private:
    QFont program_font() const {
        return parentWidget() != nullptr ? parentWidget()->font() : QApplication::font();
    }

    // The frame's width down to below the caption and the border's top line.
    QRect caption_strip() const {
        constexpr int kMargin = 2;
        const int bottom =
            std::max(QFontMetrics(font()).height(), QFontMetrics(program_font()).height());
        return {0, 0, width(), bottom + kMargin};
    }
};

}  // namespace

FrameBinding::FrameBinding(FormView& view, forms::Frame& frame, QWidget* parent)
    : ControlBinding(view, frame, new CaptionedFrame(parent)), frame_(frame) {
    widget_ = static_cast<QGroupBox*>(widget());
    widget_->setFocusPolicy(Qt::NoFocus);
    widget_->setAutoFillBackground(true);
}

void FrameBinding::show_specific(forms::Prop p) {
    if (p == forms::Prop::Caption) {
        static_cast<CaptionedFrame*>(widget_)->set_caption(shown_caption(frame_.Caption()));
    }
}

}  // namespace gui
