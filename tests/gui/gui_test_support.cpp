/*
 * Gives the GUI tests one process-wide QApplication, lets queued Qt work run, and captures what
 * widgets show or repaint. The application must exist before the other helpers are used, since
 * they run its event loop or touch its widgets. Waiting is done by running events on the calling
 * thread, so handlers and paints happen inside these calls. Pictures come either from the screen
 * or from a fresh render of the widget, and the two can differ.
 */
#include "gui_test_support.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gui/program.h"

// The system's font configuration library keeps a cache for the life of the process, and so does
// the session bus library that Qt's X11 platform uses.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace gui_test {

namespace {

// The offscreen platform reports on every window what it cannot do for it.
void quiet_messages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QStringLiteral("This plugin does not support"))) return;
    if (message.contains(QStringLiteral("XDG_RUNTIME_DIR"))) return;
    const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
}

}  // namespace

void ensure_application() {
    if (QApplication::instance() != nullptr) return;
    // Offscreen unless a run for screenshots chose a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application is built, so messages from the platform's start are
    // filtered too.
    qInstallMessageHandler(quiet_messages);
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    // Kept for the whole test program (reachable, so no leak).
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
    QApplication::setQuitOnLastWindowClosed(false);
    gui::set_up_look();
}

void settle() {
    // Events that one pass leaves queued get a later pass; timers not yet due are not waited for.
    for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
}

QImage on_screen(QWidget& widget) {
    QWidget* window = widget.window();
    const QPoint at = widget.mapTo(window, QPoint(0, 0));
    // Both sides of a pixel comparison need one format, hence the conversion to RGB32.
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

bool wait_until(const std::function<bool()>& done, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = timeout_ms - clock.elapsed();
        if (left <= 0) return done();
        QTimer wake;
        wake.setSingleShot(true);
        // Without this timer WaitForMoreEvents could block past the deadline when nothing happens.
        // With 50 ms allowed and an idle loop, the waits are about 20, 20 and 10 ms.
        wake.start(static_cast<int>(std::min<qint64>(left, 20)));
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Call it before opening the modal: the polling timer then fires inside the modal's own event
// loop. If none opens in time, the action is never run.
void when_modal_opens(std::function<void(QWidget*)> action, int timeout_ms) {
    auto poll = std::make_shared<QTimer>();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    poll->setInterval(5);
    QObject::connect(poll.get(), &QTimer::timeout, QCoreApplication::instance(),
                     [poll, clock, action, timeout_ms]() mutable {
                         QWidget* modal = QApplication::activeModalWidget();
                         if (modal == nullptr && clock->elapsed() < timeout_ms) return;
                         // Stopped before the action, which may run events itself and would
                         // otherwise be entered again.
                         poll->stop();
                         if (modal != nullptr) action(modal);
                         // Let go of the timer once its signal has returned.
                         QTimer::singleShot(0, QCoreApplication::instance(), [poll] {});
                         poll.reset();
                     });
    poll->start();
}

bool save_screenshot(QWidget& widget, const std::filesystem::path& file) {
    return widget.grab().save(QString::fromStdString(file.string()), "PNG");
}

bool save_screen(QWidget& widget, const std::filesystem::path& file) {
    QScreen* screen = widget.screen();
    if (QGuiApplication::platformName() == QStringLiteral("offscreen") || screen == nullptr) {
        return save_screenshot(widget, file);
    }
    return screen->grabWindow(0).save(QString::fromStdString(file.string()), "PNG");
}

PaintsSeen::PaintsSeen(QWidget& widget) : widget_(&widget) {
    widget.installEventFilter(this);
}

PaintsSeen::~PaintsSeen() {
    // The widget must still be alive here.
    widget_->removeEventFilter(this);
}

bool PaintsSeen::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget_ && event->type() == QEvent::Paint) {
        rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        if (auto* edit = qobject_cast<QLineEdit*>(widget_))
            texts.push_back(edit->text().toStdString());
    }
    // False lets the widget go on to paint.
    return false;
}

}  // namespace gui_test
