#include "gui/bindings/frame_binding.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionFrame>

namespace gui {

namespace {

// A group whose caption may be set in a larger font than the program's (the selected test
// panel's): the border stays where a caption in the program's font puts it, and the larger
// caption grows down over the border inside the frame's top margin, on the frame's background,
// instead of pushing the border into the first row of the frame's controls.
class CaptionedFrame : public QGroupBox {
  public:
    using QGroupBox::QGroupBox;

  protected:
    void paintEvent(QPaintEvent* event) override {
        const QFont program =
            parentWidget() != nullptr ? parentWidget()->font() : QApplication::font();
        const QFontMetrics caption(font());
        if (title().isEmpty() || caption.height() <= QFontMetrics(program).height()) {
            QGroupBox::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        // The style places the border below a caption of these metrics.
        frame.fontMetrics = QFontMetrics(program);
        frame.lineWidth = 1;
        style()->drawPrimitive(QStyle::PE_FrameGroupBox, &frame, &painter, this);
        constexpr int kIndent = 8, kPad = 2;
        QString shown = title();
        shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
        const QRect text(kIndent, 0, caption.horizontalAdvance(shown) + 2 * kPad, caption.height());
        painter.fillRect(text, palette().brush(QPalette::Window));
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                       QPalette::WindowText));
        painter.drawText(text.adjusted(kPad, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignTop, shown);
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
    if (p == forms::Prop::Caption) widget_->setTitle(shown_caption(frame_.Caption()));
}

}  // namespace gui
