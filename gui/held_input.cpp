#include "gui/held_input.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <memory>

#include "gui/form_view.h"
#include "gui/key_codes.h"

namespace gui {

namespace {

bool operator_input(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return true;
        default:
            return false;
    }
}

int delivering_held_input = 0;

QWidget* top_level_of(const QWindow& window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == &window) return top;
    }
    return nullptr;
}

}  // namespace

int held_input_depth() {
    return delivering_held_input;
}

platform::OperatorInput describe_input(QWindow& window, const QEvent& event) {
    using Kind = platform::OperatorInput::Kind;
    platform::OperatorInput input;
    if (event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease) {
        const auto& key = static_cast<const QKeyEvent&>(event);
        if (key.isAutoRepeat()) return input;
        input.kind = event.type() == QEvent::KeyPress ? Kind::KeyDown : Kind::KeyUp;
        input.key_code = vb_key_code(key.key(), key.modifiers());
        return input;
    }
    if (event.type() != QEvent::MouseButtonRelease) return input;
    const auto& mouse = static_cast<const QMouseEvent&>(event);
    if (mouse.button() != Qt::LeftButton) return input;
    auto* top = dynamic_cast<FormWindow*>(top_level_of(window));
    if (top == nullptr) return input;
    QWidget* under = top->childAt(mouse.position().toPoint());
    const forms::Control* control = top->view().control_of(under != nullptr ? under : top);
    if (control == nullptr) return input;
    input.kind = Kind::Click;
    input.control = control->Name();
    input.index = control->Index();
    return input;
}

HeldInput::HeldInput(platform::EventGate& gate) : gate_(gate) {}

HeldInput::~HeldInput() = default;

void HeldInput::collect() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    app->installEventFilter(this);  // first in line, once, whenever the application came
    holding_ = true;
    // On X11 under the GLib loop, the window system's events that the connection's reader has
    // queued are taken in only by a pass that follows a wake-up of the loop, and a pass that
    // only delivers posted events can use that wake-up up: a key or a click would then wait for
    // the next event of any kind, which inside a message may come only after its last value.
    // The wake-up asked for here makes this one pass take all that has come.
    if (QAbstractEventDispatcher* loop = QAbstractEventDispatcher::instance()) loop->wakeUp();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    holding_ = false;
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
    if (!holding_ || !watched->isWindowType() || !operator_input(event->type())) return false;
    auto* window = static_cast<QWindow*>(watched);
    std::shared_ptr<QEvent> held(event->clone());
    QPointer<QWindow> target(window);
    gate_.post_operator(describe_input(*window, *event), [target, held] {
        if (!target) return;
        ++delivering_held_input;
        QCoreApplication::sendEvent(target, held.get());
        --delivering_held_input;
    });
    return true;
}

}  // namespace gui
