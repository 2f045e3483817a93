#include "gui/bindings/line_binding.h"

#include <QPainter>

#include "gui/qt_style.h"

namespace gui {

namespace {

class LineWidget : public QWidget {
  public:
    LineWidget(QWidget* parent, forms::LineShape& line) : QWidget(parent), line_(line) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(QPen(to_qcolor(line_.BorderColor()), line_.BorderWidth()));
        const QPoint origin = pos();
        painter.drawLine(QPoint(twips_to_px(line_.X1()), twips_to_px(line_.Y1())) - origin,
                         QPoint(twips_to_px(line_.X2()), twips_to_px(line_.Y2())) - origin);
    }

  private:
    forms::LineShape& line_;
};

}  // namespace

LineBinding::LineBinding(FormView& view, forms::LineShape& line, QWidget* parent)
    : ControlBinding(view, line, new LineWidget(parent, line)), line_(line) {}

void LineBinding::show_geometry() {
    const int margin = line_.BorderWidth();
    const QRect box = QRect(QPoint(twips_to_px(line_.X1()), twips_to_px(line_.Y1())),
                            QPoint(twips_to_px(line_.X2()), twips_to_px(line_.Y2())))
                          .normalized()
                          .adjusted(-margin, -margin, margin, margin);
    widget()->setGeometry(box);
}

void LineBinding::show_specific(forms::Prop p) {
    if (p == forms::Prop::LineEnds || p == forms::Prop::BorderWidth) show_geometry();
    if (p == forms::Prop::LineEnds || p == forms::Prop::BorderColor ||
        p == forms::Prop::BorderWidth) {
        widget()->update();
    }
}

}  // namespace gui
