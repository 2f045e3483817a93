#include "gui/key_state_tracker.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "gui/key_codes.h"
#include "platform/key_state.h"

namespace gui {

namespace {

// The X11 modifier-state bits of the two locks, as key events carry them natively.
constexpr quint32 kX11LockMask = 0x02;
constexpr quint32 kX11NumLockMask = 0x10;

}  // namespace

KeyStateTracker::KeyStateTracker() {
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->installEventFilter(this);
    }
    platform::set_key_state_reader([this](int key) { return key_state(key); });
}

KeyStateTracker::~KeyStateTracker() {
    platform::set_key_state_reader({});
}

bool KeyStateTracker::key_state(int virtual_key) const {
    if (virtual_key == vb_key_code(Qt::Key_CapsLock, {})) return caps_lock_;
    if (virtual_key == vb_key_code(Qt::Key_NumLock, {})) return num_lock_;
    return held_.count(virtual_key) != 0;
}

bool KeyStateTracker::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        return QObject::eventFilter(watched, event);
    }
    // One key event can pass several objects on its way (widget, parents): each sees the same.
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool pressed = type == QEvent::KeyPress;
    const quint32 native = key->nativeModifiers();
    if (native != 0 || key->nativeScanCode() != 0) {
        // The window system's state before this key; a lock key's own press turns it over.
        caps_lock_ = (native & kX11LockMask) != 0;
        num_lock_ = (native & kX11NumLockMask) != 0;
        if (pressed && !key->isAutoRepeat() && key->key() == Qt::Key_CapsLock) {
            caps_lock_ = !caps_lock_;
        }
        if (pressed && !key->isAutoRepeat() && key->key() == Qt::Key_NumLock) {
            num_lock_ = !num_lock_;
        }
    } else if (pressed && !key->isAutoRepeat() && !held_.count(vb_key_code(key->key(), {}))) {
        // Without the window system's state the lock keys are followed press by press.
        if (key->key() == Qt::Key_CapsLock) caps_lock_ = !caps_lock_;
        if (key->key() == Qt::Key_NumLock) num_lock_ = !num_lock_;
    }
    const int code = vb_key_code(key->key(), {});
    if (code != 0 && !key->isAutoRepeat()) {
        if (pressed)
            held_.insert(code);
        else
            held_.erase(code);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace gui
