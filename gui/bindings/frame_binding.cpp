#include "gui/bindings/frame_binding.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <algorithm>

namespace gui {

namespace {

// A group whose caption may be set in a larger font than the program's (the selected test
// panel's): the border stays where a caption in the program's font puts it, and the larger
// caption grows down over the border inside the frame's top margin, on the frame's background,
// instead of pushing the border into the first row of the frame's controls.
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

  private:
    // The frame's width down to below the caption, drawn by the style or enlarged.
    QRect caption_strip() const {
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        const QRect label =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        constexpr int kMargin = 2;
        const int bottom = std::max(label.bottom() + 1, QFontMetrics(font()).height()) + kMargin;
        return {0, 0, width(), bottom};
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
