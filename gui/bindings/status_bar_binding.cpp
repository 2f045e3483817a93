#include "gui/bindings/status_bar_binding.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include "gui/qt_style.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

// Where panel i (0-based) lies in a bar `height` pixels high.
QRect panel_box(const forms::StatusBar& bar, int i, int height) {
    return {twips_to_px(bar.panel_left(i)), 0, std::max(0, twips_to_px(bar.panel_width(i))),
            height};
}

class StatusBarWidget : public QWidget {
  public:
    StatusBarWidget(QWidget* parent, forms::StatusBar& bar) : QWidget(parent), bar_(bar) {}

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        for (int i = 0; i < bar_.PanelCount(); ++i) {
            const QRect box = panel_box(bar_, i, height());
            if (!event->region().intersects(box)) continue;
            const forms::Panel& panel = bar_.Panels(i + 1);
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
    QObject::connect(clock_, &QTimer::timeout, widget(), [this] { repaint_changed_panels(); });
    clock_->start();
    shown_ = panel_looks();
}

std::vector<StatusBarBinding::PanelLook> StatusBarBinding::panel_looks() const {
    std::vector<PanelLook> looks;
    const int height = widget() != nullptr ? widget()->height() : 0;
    for (int i = 0; i < bar_.PanelCount(); ++i) {
        const forms::Panel& panel = bar_.Panels(i + 1);
        looks.push_back(
            {panel_box(bar_, i, height), panel.display_text(), panel.Bevel(), panel.Alignment()});
    }
    return looks;
}

void StatusBarBinding::repaint_changed_panels() {
    QWidget* bar = widget();
    if (bar == nullptr) return;
    std::vector<PanelLook> looks = panel_looks();
    if (looks.size() != shown_.size()) {
        bar->update();
    } else {
        for (std::size_t i = 0; i < looks.size(); ++i) {
            if (looks[i] == shown_[i]) continue;
            bar->update(looks[i].box.united(shown_[i].box));
        }
    }
    shown_ = std::move(looks);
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
    repaint_changed_panels();
}

void StatusBarBinding::show_specific(forms::Prop p) {
    (void)p;
    repaint_changed_panels();
}

}  // namespace gui
