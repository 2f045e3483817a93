/*
 * Pumps the event loop until the window's native handle is exposed or the time limit passes, then
 * once more to deliver pending paints.
 */
#include "gui/draw_now.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

namespace gui {

namespace {
constexpr int kExposeWaitMs = 300;
}

void draw_window_now(QWidget& window) {
    QWindow* handle = window.windowHandle();
    if (handle != nullptr && !handle->isExposed()) {
        QObject wake;  // an event that ends the wait even if the window never shows
        QTimer::singleShot(kExposeWaitMs, &wake, [] {});
        QElapsedTimer waited;
        waited.start();
        // Any event ends one blocking pass, so exposure and time are both checked again.
        while (!handle->isExposed() && waited.elapsed() < kExposeWaitMs) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        }
    }
    // Excluded input stays queued for a later pass without this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace gui
