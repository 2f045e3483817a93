/*
 * Drives an X server's pointer over an xcb connection of its own. The constructor keeps its first
 * failure in problem_, after which send() does nothing. Moves, presses and releases all go through
 * send(), which waits for the server each time.
 */
#include "bench/fake_pointer.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>

namespace bench {

FakePointer::FakePointer(const std::string& display) {
    connection_ = xcb_connect(display.c_str(), nullptr);
    if (xcb_connection_has_error(connection_) != 0) {
        problem_ = "cannot connect to the X server " + display;
        return;
    }
    // The reply belongs to xcb's cache for this connection, so it must not be freed.
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection_, &xcb_test_id);
    if (test == nullptr || test->present == 0) {
        problem_ = "the X server " + display + " has no test extension (XTest)";
        return;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
}

FakePointer::~FakePointer() {
    // xcb_connect returns an object even on failure, so a failed connection is released here too.
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

void FakePointer::send(int type, int detail, int x, int y) {
    if (!problem_.empty()) return;
    xcb_test_fake_input(connection_, static_cast<std::uint8_t>(type),
                        static_cast<std::uint8_t>(detail), XCB_CURRENT_TIME, root_,
                        static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), 0);
    // The reply of any request comes after the server has handled the ones before it.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void FakePointer::move_to(int x, int y) {
    // For a motion, detail 0 makes x and y absolute positions on root_.
    send(XCB_MOTION_NOTIFY, 0, x, y);
}

void FakePointer::press() {
    send(XCB_BUTTON_PRESS, 1, 0, 0);
}

void FakePointer::release() {
    send(XCB_BUTTON_RELEASE, 1, 0, 0);
}

}  // namespace bench
