/*
 * Times a Qt program's first window by watching the application's own event traffic. On X the
 * native filter picks the window from the first map event that matches a top-level one; elsewhere
 * notify() picks it at its first expose. notify() also counts widget paints per window, and the
 * first handled expose or update of the picked window with a paint behind it completes the pair,
 * which ends the process.
 */
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>

#include "bench/first_paint_probe.h"

namespace bench {

namespace {

double ms_since_launch() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    const double now_ns = static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
    const char* launched = std::getenv("ZEM_LAUNCHED_AT_NS");
    // Without the variable the launch counts as now, giving 0 ms; launched at 5000000000 and read
    // at 5250000000 gives 250 ms.
    const double launched_ns = launched != nullptr ? std::strtod(launched, nullptr) : now_ns;
    return (now_ns - launched_ns) / 1e6;
}

class FirstPaintProbe : public QApplication, public QAbstractNativeEventFilter {
  public:
    FirstPaintProbe(int& argc, char** argv)
        : QApplication(argc, argv), on_x_(platformName() == QStringLiteral("xcb")) {
        if (on_x_) installNativeEventFilter(this);
    }

    // On an X server a window is viewable once the server has mapped it (MapNotify), which
    // comes before its first paint reaches the screen.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (window_ != nullptr || type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off before
        // comparing.
        if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) return false;
        const xcb_window_t mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
        for (QWindow* window : topLevelWindows()) {
            // winId() would create a missing native window, so handle() is tested first.
            if (window->handle() != nullptr && window->winId() == mapped) {
                window_ = window;
                viewable_ms_ = ms_since_launch();
                break;
            }
        }
        return false;
    }

    bool notify(QObject* receiver, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint && receiver->isWidgetType()) {
            if (QWindow* w = static_cast<QWidget*>(receiver)->window()->windowHandle()) {
                ++paints_[w];
            }
        }
        // Handling an expose or update can send paints back through notify(), so paints_ must be
        // read after this call.
        const bool result = QApplication::notify(receiver, event);
        if (receiver->isWindowType() && (type == QEvent::Expose || type == QEvent::UpdateRequest)) {
            auto* window = static_cast<QWindow*>(receiver);
            // Without an X server (offscreen) there is no map: the first expose stands for it.
            if (!on_x_ && window_ == nullptr && window->isExposed()) {
                window_ = window;
                viewable_ms_ = ms_since_launch();
            }
            // As window_ is set first, painted_ms_ cannot precede viewable_ms_.
            if (window == window_ && paints_[window] > 0 && painted_ms_ < 0) {
                painted_ms_ = ms_since_launch();
            }
            if (viewable_ms_ >= 0 && painted_ms_ >= 0) {
                std::printf("viewable %.2f painted %.2f\n", viewable_ms_, painted_ms_);
                // _Exit flushes no stdio buffers, so the line would be lost in a pipe without
                // this.
                std::fflush(stdout);
                std::_Exit(0);
            }
        }
        return result;
    }

  private:
    bool on_x_;
    QWindow* window_ = nullptr;
    std::map<QWindow*, int> paints_;
    double viewable_ms_ = -1;
    double painted_ms_ = -1;
};

}  // namespace

int run_probed(int& argc, char** argv, const std::function<int()>& program) {
    FirstPaintProbe application(argc, argv);
    // Reached as a normal return only if the program's loop ends before both times are known.
    return program();
}

}  // namespace bench
