#pragma once
// The keyboard's state for the program's key-state queries (platform/key_state.h), read from
// every key event the application gets: which keys are held down now, and whether Caps Lock and
// Num Lock are on. The lock states come with each event from the window system (on X11 its
// modifier state holds both locks as they were before the key); until a key event has come
// they read as off.

#include <QObject>
#include <set>

namespace gui {

class KeyStateTracker : public QObject {
  public:
    // Watches the application's key events and answers the program's queries from now on.
    KeyStateTracker();
    ~KeyStateTracker() override;  // the queries read "off" again
    KeyStateTracker(const KeyStateTracker&) = delete;
    KeyStateTracker& operator=(const KeyStateTracker&) = delete;

    bool key_state(int virtual_key) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::set<int> held_;  // virtual-key codes
    bool caps_lock_ = false;
    bool num_lock_ = false;
};

}  // namespace gui
