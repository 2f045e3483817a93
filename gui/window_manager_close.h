#pragma once
// The window manager's close of the main window while a box, a dialog or a modal window is
// open never reaches the window: Qt drops a close request for a window that a modal one
// blocks. On X11 the request is seen here, before Qt drops it, and ends the program as a
// termination signal does (AppShell::end_from_outside).

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <memory>

namespace gui {

// The atoms a close request of the window manager is made of.
struct CloseRequestAtoms {
    std::uint32_t protocols = 0;      // WM_PROTOCOLS
    std::uint32_t delete_window = 0;  // WM_DELETE_WINDOW
};

// Whether an X11 event (as the xcb connection delivers it) asks `window` to close.
bool is_close_request(const void* xcb_event, std::uint32_t window, const CloseRequestAtoms& atoms);

class WindowManagerClose : public QAbstractNativeEventFilter {
  public:
    // Watches the close requests of `window` (its native id) made of `atoms`; `on_close` runs
    // for one that comes while the program is busy. Give it the events with nativeEventFilter.
    WindowManagerClose(std::uint32_t window, const CloseRequestAtoms& atoms,
                       std::function<void()> on_close);
    // On X11: the atoms of the display, installed as a filter of the application's events.
    // nullptr on another platform.
    static std::unique_ptr<WindowManagerClose> on_x11(std::uint32_t window,
                                                      std::function<void()> on_close);
    ~WindowManagerClose() override;
    WindowManagerClose(const WindowManagerClose&) = delete;
    WindowManagerClose& operator=(const WindowManagerClose&) = delete;

    bool nativeEventFilter(const QByteArray& event_type, void* message, qintptr* result) override;

  private:
    std::uint32_t window_;
    std::function<void()> on_close_;
    CloseRequestAtoms atoms_;
    bool installed_ = false;
};

}  // namespace gui
