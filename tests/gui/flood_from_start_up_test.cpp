// Random bytes on all three lines as fast as they take them from the program's start on, through
// the real window on the Qt runtime. The input buffers overflow while the start-up runs and the
// queue of receive events fills behind the overflow box; once the operator has answered the box
// (once), the window answers every click within a second, and the main window's close or a
// termination signal ends the program within 5 s.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/program_on_lines.h"
#include "tests/support/program/set_tests.h"

namespace {

constexpr const char* kOverflowBox = "串口接收缓冲区已满，部分数据已丢失！";
constexpr int kBoxWithinMs = 10000;
constexpr int kClickAnsweredWithinMs = 1000;
constexpr int kClicks = 5;
constexpr int kEndWithinMs = 5000;
// Each line gets chunks this large as fast as it takes them (the flood waits only for room on
// the line, at most kRoomWithinMs at a time): far more than the program handles in any build,
// so that a delivery that took every queued receive event would hold the window for seconds in
// a release build as well as under the sanitizers.
constexpr std::size_t kChunkBytes = 64 * 1024;
constexpr int kRoomWithinMs = 10;

enum class End { WindowClose, Signal };

class FloodFromStartUp : public gui_test::ProgramOnLines,
                         public ::testing::WithParamInterface<End> {
  protected:
    void TearDown() override {
        flood_.request_stop();
        if (flood_.joinable()) flood_.join();
        ProgramOnLines::TearDown();
    }

    void start_flood() {
        flood_ = std::jthread([this](std::stop_token stop) {
            std::mt19937 random(20261214);
            std::vector<std::uint8_t> chunk(kChunkBytes);
            while (!stop.stop_requested()) {
                for (test_support::PtyMaster* line : {&wave, &volt, &cur}) {
                    for (std::uint8_t& b : chunk) b = static_cast<std::uint8_t>(random());
                    line->write_all(chunk, kRoomWithinMs);
                }
            }
        });
    }

    int overflow_boxes() const {
        int n = 0;
        for (const Box& box : boxes) n += box.text == kOverflowBox ? 1 : 0;
        return n;
    }

    // The operator's left click on a control, as the window system brings it.
    void post_click(forms::Control& control) {
        gui::FormView* view = shell->view(*form);
        QWidget* widget = view->widget(control);
        ASSERT_NE(widget, nullptr) << control.Name();
        const QPointF at = widget->mapTo(view->window(), widget->rect().center());
        QWindow* window = view->window()->windowHandle();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(
                window,
                new QMouseEvent(type, at, at, QPointF(), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        }
    }

  private:
    std::jthread flood_;
};

TEST_P(FloodFromStartUp, ClicksAreAnsweredAndTheEndComesInTime) {
    answer_every_box();
    start_flood();
    form = make_form();
    ASSERT_TRUE(shell->start(*form));
    ASSERT_TRUE(gui_test::wait_until([&] { return overflow_boxes() > 0; }, kBoxWithinMs))
        << "no overflow box";

    // The status bar is on every page and always enabled: its mouse-up is the click answered.
    forms::Control& target = form->StatusBar1;
    int answered = 0;
    target.MouseUp = [&](int, int, double, double) { ++answered; };
    for (int click = 0; click < kClicks; ++click) {
        QElapsedTimer since;
        since.start();
        post_click(target);
        const bool in_time =
            gui_test::wait_until([&] { return answered > click; }, 3 * kEndWithinMs);
        ASSERT_TRUE(in_time) << "click " << click + 1 << " not answered";
        EXPECT_LE(since.elapsed(), kClickAnsweredWithinMs) << "click " << click + 1;
    }

    QElapsedTimer since_end;
    since_end.start();
    if (GetParam() == End::Signal) {
        ::raise(SIGTERM);
    } else {
        shell->view(*form)->window()->close();
    }
    ASSERT_TRUE(gui_test::wait_until([&] { return form->program_ended(); }, 3 * kEndWithinMs))
        << "the program did not end";
    EXPECT_LE(since_end.elapsed(), kEndWithinMs);
    EXPECT_EQ(overflow_boxes(), 1);
}

INSTANTIATE_TEST_SUITE_P(Ends, FloodFromStartUp, ::testing::Values(End::WindowClose, End::Signal),
                         [](const ::testing::TestParamInfo<End>& param) {
                             return param.param == End::Signal ? std::string("sigterm")
                                                               : std::string("window_close");
                         });

}  // namespace
