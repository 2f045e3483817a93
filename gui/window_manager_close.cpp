#include "gui/window_manager_close.h"

#include <xcb/xcb.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "platform/runtime.h"

namespace gui {

namespace {

std::uint32_t intern_atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (reply == nullptr) return 0;
    const std::uint32_t atom = reply->atom;
    std::free(reply);
    return atom;
}

}  // namespace

bool is_close_request(const void* xcb_event, std::uint32_t window, const CloseRequestAtoms& atoms) {
    const auto* event = static_cast<const xcb_generic_event_t*>(xcb_event);
    if ((event->response_type & 0x7F) != XCB_CLIENT_MESSAGE) return false;
    const auto* message = static_cast<const xcb_client_message_event_t*>(xcb_event);
    return atoms.protocols != 0 && message->window == window && message->format == 32 &&
           message->type == atoms.protocols && message->data.data32[0] == atoms.delete_window;
}

WindowManagerClose::WindowManagerClose(std::uint32_t window, const CloseRequestAtoms& atoms,
                                       std::function<void()> on_close)
    : window_(window), on_close_(std::move(on_close)), atoms_(atoms) {}

std::unique_ptr<WindowManagerClose> WindowManagerClose::on_x11(std::uint32_t window,
                                                               std::function<void()> on_close) {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    if (x11 == nullptr || x11->connection() == nullptr) return nullptr;
    const CloseRequestAtoms atoms{intern_atom(x11->connection(), "WM_PROTOCOLS"),
                                  intern_atom(x11->connection(), "WM_DELETE_WINDOW")};
    auto filter = std::make_unique<WindowManagerClose>(window, atoms, std::move(on_close));
    QCoreApplication::instance()->installNativeEventFilter(filter.get());
    filter->installed_ = true;
    return filter;
}

WindowManagerClose::~WindowManagerClose() {
    if (installed_ && QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool WindowManagerClose::nativeEventFilter(const QByteArray& event_type, void* message,
                                           qintptr* /*result*/) {
    if (event_type != "xcb_generic_event_t" || !is_close_request(message, window_, atoms_)) {
        return false;
    }
    // An idle program's close reaches the window as usual; a busy one's would be dropped.
    if (platform::has_runtime() && !platform::runtime().gate().idle() && on_close_) on_close_();
    return false;
}

}  // namespace gui
