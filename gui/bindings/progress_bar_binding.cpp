#include "gui/bindings/progress_bar_binding.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>
#include <cmath>

namespace gui {

ProgressBarBinding::ProgressBarBinding(FormView& view, forms::ProgressBar& bar, QWidget* parent)
    : ControlBinding(view, bar, new QProgressBar(parent)), bar_(bar) {
    widget_ = static_cast<QProgressBar*>(widget());
    widget_->setRange(0, kSteps);
    widget_->setTextVisible(false);
    widget_->setFocusPolicy(Qt::NoFocus);
}

void ProgressBarBinding::show_specific(forms::Prop p) {
    if (p != forms::Prop::Value && p != forms::Prop::Range) return;
    const double span = bar_.Max() - bar_.Min();
    double share = span > 0 ? (bar_.Value() - bar_.Min()) / span : 0.0;
    if (!std::isfinite(share)) share = 0.0;
    share = std::clamp(share, 0.0, 1.0);
    widget_->setValue(static_cast<int>(std::lround(share * kSteps)));
    if (widget_->isVisible()) draw_window_now(*widget_->window());
}

// A progress bar moves while the program works without returning to the loop (the report
// workbook is built in one handler): its window is drawn now, not after the work. A window
// just shown is first waited for until the window system has put it on the screen (at most
// kExposeWaitMs). No operator input is taken here, and the program's own deliveries wait for
// the running handler.
void ProgressBarBinding::draw_window_now(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && !handle->isExposed()) {
        QObject wake;  // an event that ends the wait even if the window never shows
        QTimer::singleShot(kExposeWaitMs, &wake, [] {});
        QElapsedTimer waited;
        waited.start();
        while (!handle->isExposed() && waited.elapsed() < kExposeWaitMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace gui
