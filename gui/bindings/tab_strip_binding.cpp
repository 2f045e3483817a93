#include "gui/bindings/tab_strip_binding.h"

#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QWheelEvent>

#include "gui/form_view.h"
#include "gui/qt_text.h"

namespace gui {

namespace {

// The strip's body: the frame of the page area under the tabs.
class TabStripWidget : public QWidget {
  public:
    explicit TabStripWidget(QWidget* parent) : QWidget(parent) {}
    QTabBar* bar = nullptr;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionTabWidgetFrame frame;
        frame.initFrom(this);
        const int top = bar != nullptr ? bar->height() : 0;
        frame.rect = rect().adjusted(0, top - 1, 0, 0);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    }
};

// The tabs: the wheel turns no page (a notch while the pointer crosses the strip would run the
// page change); it goes on to what lies beneath.
class WheelFreeTabBar : public QTabBar {
  public:
    using QTabBar::QTabBar;

  protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};

}  // namespace

TabStripBinding::TabStripBinding(FormView& view, forms::TabStrip& strip, QWidget* parent)
    : ControlBinding(view, strip, new TabStripWidget(parent)), strip_(strip) {
    auto* body = static_cast<TabStripWidget*>(widget());
    body->setAutoFillBackground(true);
    body->setFocusPolicy(Qt::NoFocus);
    bar_ = new WheelFreeTabBar(body);
    body->bar = bar_;
    bar_->setDrawBase(false);
    bar_->setExpanding(true);
    bar_->setFocusPolicy(Qt::StrongFocus);
    add_part(bar_);
    view.watch_part(bar_, this);
    QObject::connect(bar_, &QTabBar::currentChanged, bar_, [this](int index) {
        if (index >= 0) strip_.user_select_tab(index);
        resync(forms::Prop::Tab);
    });
}

QWidget* TabStripBinding::child_host(int page) {
    if (page < 0 || page >= static_cast<int>(pages_.size())) return widget();
    return pages_[static_cast<std::size_t>(page)];
}

void TabStripBinding::show_tabs() {
    const int count = strip_.Tabs();
    while (bar_->count() < count) bar_->addTab(QString());
    while (bar_->count() > count) bar_->removeTab(bar_->count() - 1);
    // Pages are kept when the count shrinks (controls may still name them); extra ones hide.
    while (static_cast<int>(pages_.size()) < count) {
        auto* page = new QWidget(widget());
        page->setFocusPolicy(Qt::NoFocus);
        pages_.push_back(page);
        view().watch_page(page, this);
    }
    for (int i = 0; i < count; ++i) {
        bar_->setTabText(i, shown_caption(strip_.TabCaption(i)));
        bar_->setTabEnabled(i, strip_.TabEnabled(i));
        bar_->setTabVisible(i, strip_.TabVisible(i));
    }
    layout_pages();
    show_current();
}

void TabStripBinding::show_current() {
    const int tab = strip_.Tab();
    if (bar_->currentIndex() != tab) bar_->setCurrentIndex(tab);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        pages_[i]->setVisible(static_cast<int>(i) == tab);
    }
    bar_->raise();
}

void TabStripBinding::layout_pages() {
    const QRect whole(QPoint(0, 0), widget()->size());
    for (QWidget* page : pages_) page->setGeometry(whole);
    bar_->setGeometry(0, 0, widget()->width(), bar_->sizeHint().height());
    bar_->raise();
}

void TabStripBinding::show_geometry() {
    ControlBinding::show_geometry();
    layout_pages();
}

void TabStripBinding::show_specific(forms::Prop p) {
    switch (p) {
        case forms::Prop::Tabs:
        case forms::Prop::TabCaption:
        case forms::Prop::TabEnabled:
        case forms::Prop::TabVisible:
            show_tabs();
            break;
        case forms::Prop::Tab:
            show_current();
            break;
        case forms::Prop::Font:
            bar_->setFont(widget()->font());
            layout_pages();
            break;
        default:
            break;
    }
}

}  // namespace gui
