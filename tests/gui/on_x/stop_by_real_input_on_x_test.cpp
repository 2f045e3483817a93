// The operator's stop inside a set-up message on the real window system: the main window on an
// X server of the test program's own (Xvfb), F3 pressed and the stop button clicked as real
// input (XTest events, sent by xdotool from a process of its own), at offsets spread over the
// message. The X connection's reader, Qt's loop and the held input all take part as they do
// for the operator, which the offscreen platform (tests/gui/stop_in_a_click_pause_test.cpp)
// does not show. The message's values still go out, but the idle output word follows the key
// or the click within 150 ms of the moment the X server made it (the event's own stamp), every
// time.
//
// Where no X server can be started or xdotool is missing, every case is skipped with the
// reason.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/form1.h"
#include "link/link_codes.h"
#include "sync/help_window.h"
#include "testctl/output_word.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/on_x/real_input.h"
#include "tests/gui/program_on_lines.h"
#include "tests/gui/set_up_message_watch.h"
#include "tests/support/link_word_roles.h"
#include "tests/support/program/set_tests.h"
#include "tests/support/virtual_serial_port.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWaitMs = gui_test::kRealInputWaitMs;
// xdotool takes some time to start and to reach the server before its input goes out: 40 ms on
// a quiet machine, a few hundred on a loaded one, where input meant for a message's last pause
// then lands after the handler has returned (and the stop runs as an event of its own, its idle
// word after its stop words). So it is started well ahead and waits the rest itself: its input
// lands at its offset whatever its start took, up to kXdotoolAheadMs. Offsets shorter than that
// start it at the code, less its start on a quiet machine.
constexpr int kXdotoolStartMs = 40;
constexpr int kXdotoolAheadMs = 400;

// When to start xdotool, from the message's code, and how long it then waits before its input.
struct XdotoolTiming {
    int start_ms;
    int wait_ms;
};
XdotoolTiming xdotool_timing(int offset_ms) {
    const int start_ms = std::max(offset_ms - kXdotoolAheadMs, 0);
    return {start_ms, std::max(offset_ms - start_ms - kXdotoolStartMs, 0)};
}
// xdotool's arguments: wait `wait_ms`, then `input`.
std::vector<std::string> after_waiting(int wait_ms, std::vector<std::string> input) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", wait_ms / 1000.0);
    input.insert(input.begin(), {"sleep", seconds});
    return input;
}

using gui_test::screen_problem;
using gui_test::XdotoolRun;

// When the X server made the last key or button release the application took in, on the
// test's clock: the server stamps its events with its own monotonic milliseconds.
class ReleaseStamps : public QAbstractNativeEventFilter {
  public:
    ReleaseStamps() { QCoreApplication::instance()->installNativeEventFilter(this); }
    ~ReleaseStamps() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    ReleaseStamps(const ReleaseStamps&) = delete;
    ReleaseStamps& operator=(const ReleaseStamps&) = delete;

    std::optional<Clock::time_point> last;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* bytes = static_cast<const std::uint8_t*>(message);
        const int kind = bytes[0] & 0x7F;
        std::uint32_t server_ms = 0;
        if (kind == XCB_KEY_RELEASE || kind == XCB_BUTTON_RELEASE) {
            server_ms = static_cast<const xcb_key_release_event_t*>(message)->time;
        } else if (kind == XCB_GE_GENERIC && read16(bytes + 8) == kXiButtonRelease) {
            // An XInput 2 button release: its time follows the event type and the device.
            server_ms = read32(bytes + 12);
        } else {
            return false;
        }
        const Clock::time_point now = Clock::now();
        const auto now_ms = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count());
        const std::uint32_t age_ms = now_ms - server_ms;
        // A server on another clock: the moment it came in is all there is.
        last = age_ms < 5000 ? now - std::chrono::milliseconds(age_ms) : now;
        return false;
    }

  private:
    static constexpr std::uint16_t kXiButtonRelease = 5;
    static std::uint16_t read16(const std::uint8_t* at) {
        std::uint16_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    static std::uint32_t read32(const std::uint8_t* at) {
        std::uint32_t v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
};

using gui_test::SetUpMessage;

using gui_test::kIdleWithinMs;
using gui_test::MessageStop;

class StopByRealInputOnX : public gui_test::ProgramOnLines,
                           public ::testing::WithParamInterface<MessageStop> {
  protected:
    void SetUp() override {
        if (!screen_problem().empty()) {
            GTEST_SKIP() << "the window cannot be shown on an X server of the test's own: "
                         << screen_problem();
        }
        ProgramOnLines::SetUp();
    }

    QWidget* main_window() { return shell->view(*form)->window(); }
    QWidget* widget_of(const char* name) {
        return shell->view(*form)->widget(test_support::control(*form, name));
    }
    // The start, as a click the window system would bring (what is checked is the stop).
    void post_click(const char* name) {
        QWidget* widget = widget_of(name);
        ASSERT_NE(widget, nullptr) << name;
        const QPointF at = widget->mapTo(main_window(), widget->rect().center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(
                main_window()->windowHandle(),
                new QMouseEvent(type, at, at, QPointF(), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        }
    }
    // The main window has the keyboard, as the operator's has.
    bool activate() {
        main_window()->activateWindow();
        return gui_test::wait_until([&] { return QApplication::activeWindow() == main_window(); },
                                    kWaitMs);
    }
};

TEST_P(StopByRealInputOnX, SetsTheOutputIdleAtOnce) {
    const SetUpMessage& message = *GetParam().message;
    const bool by_key = GetParam().by_key;
    const test_support::SetTest& test = test_support::set_test(message.test);
    start_up();
    // The start-up slideshow stands over the main window until the operator moves the pointer.
    zsync::discard_help_windows();
    answer_every_box();
    test_support::select(*form, test);
    ASSERT_TRUE(activate()) << "the main window never had the keyboard";
    std::vector<Clock::time_point> idle_at;
    board.on_level = [&](std::uint32_t level) {
        if (level == testctl::OUTPUT_WORD_IDLE) idle_at.push_back(Clock::now());
    };
    ReleaseStamps releases;
    if (!by_key) {
        // The pointer rests on the stop button; the click alone comes inside the message.
        QWidget* stop = widget_of(test.stop);
        ASSERT_NE(stop, nullptr);
        const QPoint at = stop->mapToGlobal(stop->rect().center());
        XdotoolRun move({"mousemove", std::to_string(at.x()), std::to_string(at.y())});
        ASSERT_TRUE(move.started() && move.ended(kWaitMs)) << "xdotool did not move the pointer";
    }

    const int tries = gui_test::stop_tries_per_offset(1);
    std::vector<std::string> late;
    std::vector<int> took_ms;
    for (int offset_index = 0; offset_index < gui_test::kStopOffsets; ++offset_index) {
        const int offset_ms = gui_test::stop_offset_ms(message, offset_index);
        for (int attempt = 0; attempt < tries; ++attempt) {
            SCOPED_TRACE(testing::Message()
                         << "offset " << offset_ms << " ms, try " << attempt + 1);
            ASSERT_TRUE(activate()) << "the main window lost the keyboard";
            std::unique_ptr<XdotoolRun> input;
            releases.last.reset();
            const XdotoolTiming timing = xdotool_timing(offset_ms);
            gui_test::SetUpMessageWatch watch(*this, message, timing.start_ms, [&] {
                input = std::make_unique<XdotoolRun>(
                    after_waiting(timing.wait_ms, by_key ? std::vector<std::string>{"key", "F3"}
                                                         : std::vector<std::string>{"click", "1"}));
            });
            // The pointer comes over the test's panel first, as the operator's does: after a
            // stop a start click alone is not always taken.
            test_support::select(*form, test);
            post_click(test.start);
            ASSERT_TRUE(gui_test::wait_until([&] { return input != nullptr; }, kWaitMs))
                << "the message did not come";
            ASSERT_FALSE(watch.answer_lost()) << "a board's answer could not be written";
            ASSERT_TRUE(input->started()) << "xdotool could not be started";
            ASSERT_TRUE(gui_test::wait_until([&] { return releases.last.has_value(); }, kWaitMs))
                << "the window never had the " << (by_key ? "key" : "click");
            const Clock::time_point input_at = *releases.last;
            ASSERT_TRUE(gui_test::wait_until(
                [&] { return test_support::differences_from_idle(*form, test).empty(); }, kWaitMs))
                << "not idle after the stop";
            ASSERT_TRUE(gui_test::wait_until([&] { return watch.stop_over(); }, kWaitMs))
                << "the stop did not end the test";
            watch.end();
            EXPECT_TRUE(input->ended(kWaitMs));
            const auto idle = std::find_if(idle_at.begin(), idle_at.end(),
                                           [&](Clock::time_point at) { return at >= input_at; });
            ASSERT_NE(idle, idle_at.end()) << "no idle output word after the stop";
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(*idle - input_at).count();
            took_ms.push_back(static_cast<int>(took));
            if (took > kIdleWithinMs) {
                late.push_back(std::to_string(took) + " ms at offset " + std::to_string(offset_ms));
            }
        }
    }
    EXPECT_EQ(late, std::vector<std::string>{})
        << "idle output word later than " << kIdleWithinMs << " ms after the stop";
    std::sort(took_ms.begin(), took_ms.end());
    std::cout << message.name << (by_key ? " by F3" : " by the stop button")
              << " on X: " << gui_test::kStopOffsets << " offsets x " << tries
              << " tries, the idle output word " << took_ms[took_ms.size() / 2]
              << " ms (median), at most " << took_ms.back() << " ms after the "
              << (by_key ? "key" : "click") << "\n";
}

INSTANTIATE_TEST_SUITE_P(EverySetUpMessage, StopByRealInputOnX,
                         ::testing::ValuesIn(gui_test::message_stops()),
                         gui_test::message_stop_name);

}  // namespace
