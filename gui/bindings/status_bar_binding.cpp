#include "gui/bindings/status_bar_binding.h"

#include <QPainter>
#include <QStyleOptionFrame>

#include "gui/qt_style.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

class StatusBarWidget : public QWidget {
  public:
    StatusBarWidget(QWidget* parent, forms::StatusBar& bar) : QWidget(parent), bar_(bar) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        for (int i = 0; i < bar_.PanelCount(); ++i) {
            const forms::Panel& panel = bar_.Panels(i + 1);
            const QRect box(twips_to_px(bar_.panel_left(i)), 0,
                            std::max(0, twips_to_px(bar_.panel_width(i))), height());
            if (panel.Bevel() != forms::Panel::kNoBevel) {
                QStyleOptionFrame frame;
                frame.initFrom(this);
                frame.rect = box.adjusted(1, 2, -1, -1);
                frame.lineWidth = 1;
                frame.state |= panel.Bevel() == forms::Panel::kRaised ? QStyle::State_Raised
                                                                      : QStyle::State_Sunken;
                style()->drawPrimitive(QStyle::PE_Frame, &frame, &painter, this);
            }
            Qt::Alignment align = Qt::AlignLeft;
            if (panel.Alignment() == 1) align = Qt::AlignHCenter;
            if (panel.Alignment() == 2) align = Qt::AlignRight;
            painter.drawText(box.adjusted(4, 0, -4, 0), static_cast<int>(align | Qt::AlignVCenter),
                             from_utf8(panel.display_text()));
        }
    }

  private:
    forms::StatusBar& bar_;
};

}  // namespace

StatusBarBinding::StatusBarBinding(FormView& view, forms::StatusBar& bar, QWidget* parent)
    : ControlBinding(view, bar, new StatusBarWidget(parent, bar)), bar_(bar) {
    widget()->setFocusPolicy(Qt::NoFocus);
    clock_ = new QTimer(widget());
    clock_->setInterval(1000);
    QObject::connect(clock_, &QTimer::timeout, widget(), [this] { widget()->update(); });
    clock_->start();
}

int StatusBarBinding::panel_at(int x) const {
    for (int i = 0; i < bar_.PanelCount(); ++i) {
        const int left = twips_to_px(bar_.panel_left(i));
        const int width = twips_to_px(bar_.panel_width(i));
        if (x >= left && x < left + width) return i + 1;
    }
    return 0;
}

void StatusBarBinding::operator_click(QPoint pos) {
    const int panel = panel_at(pos.x());
    if (panel > 0)
        bar_.user_click_panel(panel);
    else
        bar_.user_click();
}

void StatusBarBinding::show_geometry() {
    QRect box = twips_rect(bar_.Left(), bar_.Top(), bar_.Width(), bar_.Height());
    QWidget* parent = widget()->parentWidget();
    if (bar_.Container() == nullptr && parent != nullptr && parent->isWindow()) {
        // Docked to the bottom of the window across its whole client width; the bar's width in
        // the model follows, so that its spring panels share what the panels of fixed size
        // leave free (and the program reads the panels' final size once the window is shown).
        box.setLeft(0);
        box.setWidth(parent->width());
        box.moveBottom(parent->height() - 1);
        const double width = px_to_twips(parent->width());
        if (bar_.Width() != width) bar_.set_Width(width);
    }
    widget()->setGeometry(box);
}

void StatusBarBinding::show_specific(forms::Prop p) {
    (void)p;
    widget()->update();
}

}  // namespace gui
