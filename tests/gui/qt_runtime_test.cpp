// The runtime on the Qt loop: timers and their gating, sleeping, do_events, message boxes,
// processes and the end of the program.

#include "gui/qt_runtime.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "gui/message_box.h"
#include "gui_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using gui::QtRuntime;
using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

class QtRuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        gui_test::ensure_application();
        runtime_ = std::make_unique<QtRuntime>();
        platform::set_runtime(runtime_.get());
    }
    void TearDown() override {
        platform::set_runtime(nullptr);
        runtime_.reset();
    }
    // Lets real time pass while the Qt loop runs (timers fire, nothing else is awaited).
    void run_loop_for(platform::Millis ms) {
        const platform::Millis end = runtime_->now_ms() + ms;
        gui_test::wait_until([&] { return runtime_->now_ms() >= end; }, static_cast<int>(ms) + 500);
    }

    std::unique_ptr<QtRuntime> runtime_;
};

TEST_F(QtRuntimeTest, TimerTicksWaitWhileAHandlerRunsAndAtMostOneWaits) {
    int ticks = 0;
    const platform::TimerId id = runtime_->start_timer(1, [&] { ++ticks; });
    {
        platform::EventGate::Scope handler(runtime_->gate());
        ASSERT_TRUE(gui_test::wait_until([&] { return runtime_->gate().pending() == 1; }));
        run_loop_for(30);  // many more intervals
        EXPECT_EQ(ticks, 0);
        EXPECT_EQ(runtime_->gate().pending(), 1u);
    }
    runtime_->schedule_delivery();
    ASSERT_TRUE(gui_test::wait_until([&] { return ticks >= 1; }));
    runtime_->stop_timer(id);
}

TEST_F(QtRuntimeTest, StoppingATimerDropsItsWaitingTick) {
    int ticks = 0;
    const platform::TimerId id = runtime_->start_timer(1, [&] { ++ticks; });
    {
        platform::EventGate::Scope handler(runtime_->gate());
        ASSERT_TRUE(gui_test::wait_until([&] { return runtime_->gate().pending() == 1; }));
        runtime_->stop_timer(id);
    }
    runtime_->gate().deliver_if_idle();
    run_loop_for(10);
    EXPECT_EQ(ticks, 0);
}

TEST_F(QtRuntimeTest, TimerThatStopsItselfTicksOnceAndBadIdsAreHarmless) {
    int ticks = 0;
    platform::TimerId id = 0;
    id = runtime_->start_timer(1, [&] {
        ++ticks;
        runtime_->stop_timer(id);
    });
    const platform::TimerId never = runtime_->start_timer(0, [&] { ticks += 100; });
    // The first tick may come late on a busy machine; after it, many more intervals pass.
    ASSERT_TRUE(gui_test::wait_until([&] { return ticks >= 1; }));
    run_loop_for(30);
    EXPECT_EQ(ticks, 1);
    runtime_->stop_timer(never);
    runtime_->stop_timer(never);
    runtime_->stop_timer(12345);
    EXPECT_EQ(ticks, 1);
}

TEST_F(QtRuntimeTest, SleepBlocksWithoutDispatching) {
    bool ran = false;
    runtime_->post([&] { ran = true; });
    runtime_->schedule_delivery();
    const platform::Millis before = runtime_->now_ms();
    runtime_->sleep(3);
    EXPECT_GE(runtime_->now_ms() - before, 3);
    EXPECT_FALSE(ran);
    ASSERT_TRUE(gui_test::wait_until([&] { return ran; }));
}

// A watching pause lasts at least its ordered time, whatever the phase of the millisecond
// when it begins. The worst case for a deadline kept in whole milliseconds: the pause begins
// just before a millisecond ends, and a slice of it ends just after one (the look at what came
// takes that long here).
TEST_F(QtRuntimeTest, WatchingPauseNeverEndsBeforeItsTime) {
    using Clock = std::chrono::steady_clock;
    const auto next_millisecond = [&] {
        const platform::Millis now = runtime_->now_ms();
        while (runtime_->now_ms() == now) {
        }
    };
    constexpr platform::Millis kPause = 7;  // more than one slice
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        next_millisecond();
        const Clock::time_point late_in_it = Clock::now() + std::chrono::microseconds(900);
        while (Clock::now() < late_in_it) {
        }
        int looks = 0;
        const Clock::time_point begun = Clock::now();
        const bool cut = runtime_->sleep_unless(kPause, [&] {
            if (++looks == 2) next_millisecond();
            return false;
        });
        const Clock::duration lasted = Clock::now() - begun;
        EXPECT_FALSE(cut);
        EXPECT_GE(lasted, std::chrono::milliseconds(kPause));
    }
}

TEST_F(QtRuntimeTest, DoEventsInsideAHandlerDeliversWhatCameMeanwhile) {
    int ticks = 0;
    const platform::TimerId id = runtime_->start_timer(1, [&] { ++ticks; });
    {
        platform::EventGate::Scope handler(runtime_->gate());
        const platform::Millis end = runtime_->now_ms() + 2000;
        while (ticks == 0 && runtime_->now_ms() < end) runtime_->do_events();
        EXPECT_GE(ticks, 1);
    }
    runtime_->stop_timer(id);
}

TEST_F(QtRuntimeTest, MessageBoxHoldsEventsUntilItClosesAndShowsItsTexts) {
    bool arrived_event_ran = false;
    bool ran_while_open = true;
    QString title, text, yes_caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    gui_test::when_modal_opens([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        yes_caption = box->button(QMessageBox::Yes)->text();
        // Something arrives while the box is open, and the loop runs a while.
        runtime_->post([&] { arrived_event_ran = true; });
        runtime_->schedule_delivery();
        gui_test::wait_until([] { return false; }, 30);
        ran_while_open = arrived_event_ran;
        box->button(QMessageBox::No)->click();
    });
    MsgAnswer answer;
    {
        platform::EventGate::Scope handler(runtime_->gate());
        answer = runtime_->message_box("确认删除？", MsgButtons::YesNo, MsgIcon::Question, "提示");
        EXPECT_FALSE(arrived_event_ran);  // the handler that opened the box still runs
    }
    EXPECT_EQ(answer, MsgAnswer::No);
    EXPECT_FALSE(ran_while_open);
    EXPECT_EQ(title, QString::fromUtf8("提示"));
    EXPECT_EQ(text, QString::fromUtf8("确认删除？"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(yes_caption, QString::fromUtf8("是"));
    ASSERT_TRUE(gui_test::wait_until([&] { return arrived_event_ran; }));
}

// A box with a short text is still as wide as its whole title needs in the title bar.
TEST_F(QtRuntimeTest, MessageBoxWithAShortTextShowsItsWholeTitle) {
    const struct {
        const char* text;
        const char* title;
    } boxes[] = {{"退磁结束！", "停止输出"}, {"完成", "Abnormal tips"}, {"1", "异常提示"}};
    for (const auto& b : boxes) {
        int width = 0;
        gui_test::when_modal_opens([&](QWidget* modal) {
            width = modal->width();
            qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        runtime_->message_box(b.text, MsgButtons::OK, MsgIcon::Critical, b.title);
        const QFontMetrics metrics(QApplication::font());
        EXPECT_GE(width, metrics.horizontalAdvance(QString::fromUtf8(b.title)) + gui::kTitleBarRoom)
            << b.title;
    }
}

TEST_F(QtRuntimeTest, MessageBoxAnswersByTheButtonPressed) {
    struct Case {
        MsgButtons buttons;
        QMessageBox::StandardButton press;  // NoButton: the Escape key
        MsgAnswer expected;
    };
    const Case cases[] = {
        {MsgButtons::OK, QMessageBox::Ok, MsgAnswer::OK},
        {MsgButtons::OK, QMessageBox::NoButton, MsgAnswer::OK},
        {MsgButtons::OKCancel, QMessageBox::Ok, MsgAnswer::OK},
        {MsgButtons::OKCancel, QMessageBox::NoButton, MsgAnswer::Cancel},
        {MsgButtons::YesNo, QMessageBox::Yes, MsgAnswer::Yes},
        {MsgButtons::YesNoCancel, QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgButtons::RetryCancel, QMessageBox::Retry, MsgAnswer::Retry},
        {MsgButtons::AbortRetryIgnore, QMessageBox::Ignore, MsgAnswer::Ignore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        int buttons_shown = 0;
        gui_test::when_modal_opens([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            buttons_shown = static_cast<int>(box->buttons().size());
            if (c.press == QMessageBox::NoButton) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(box, &escape);
            } else {
                box->button(c.press)->click();
            }
        });
        EXPECT_EQ(runtime_->message_box("x", c.buttons, MsgIcon::None, ""), c.expected);
        EXPECT_GT(buttons_shown, 0);
    }
}

TEST_F(QtRuntimeTest, ProcessesStartEndAndUnknownOnesAreLeftAlone) {
    // Whether the process of that id runs (or, ended, is not yet reaped by the runtime).
    const auto present = [](platform::ProcessId id) {
        return ::kill(static_cast<pid_t>(id), 0) == 0;
    };
    EXPECT_EQ(runtime_->start_process(""), 0);
    EXPECT_EQ(runtime_->start_process("/nonexistent/program --flag"), 0);
    const platform::ProcessId id = runtime_->start_process("sleep 30");
    ASSERT_GT(id, 0);
    EXPECT_TRUE(present(id));
    runtime_->end_process(id + 1000000);  // not ours: ignored
    EXPECT_TRUE(present(id));
    runtime_->end_process(id);
    EXPECT_TRUE(gui_test::wait_until([&] { return !present(id); }, 5000));
}

TEST_F(QtRuntimeTest, PowerOffRunsSystemctlOnlyWhenAllowed) {
    namespace stdfs = std::filesystem;
    test_support::TempFolder folder;
    const stdfs::path calls = folder / "calls";
    // A systemctl of the test's own, first on the search path, notes each call.
    const stdfs::path fake = folder.write_file(
        "systemctl", "#!/bin/sh\necho \"$ZEM_CALL $*\" >> '" + calls.string() + "'\n");
    stdfs::permissions(fake, stdfs::perms::owner_all);
    const QByteArray search_path = qgetenv("PATH");
    qputenv("PATH", QByteArray::fromStdString(folder.path().string()) + ":" + search_path);

    qunsetenv("ZEMTEST_ALLOW_POWEROFF");
    qputenv("ZEM_CALL", "refused");
    runtime_->power_off();
    qputenv("ZEMTEST_ALLOW_POWEROFF", "1");
    qputenv("ZEM_CALL", "allowed");
    runtime_->power_off();
    qunsetenv("ZEMTEST_ALLOW_POWEROFF");
    qunsetenv("ZEM_CALL");
    qputenv("PATH", search_path);

    const std::string allowed = "allowed poweroff\n";
    EXPECT_TRUE(gui_test::wait_until(
        [&] { return test_support::read_bytes(calls).find(allowed) != std::string::npos; }, 5000));
    EXPECT_EQ(test_support::read_bytes(calls), allowed);
}

TEST_F(QtRuntimeTest, AfterExitNothingMoreIsHandedToTheProgram) {
    int ticks = 0;
    runtime_->start_timer(1, [&] { ++ticks; });
    bool ran = false;
    runtime_->exit_program(3);
    runtime_->post([&] { ran = true; });
    runtime_->schedule_delivery();
    run_loop_for(20);
    EXPECT_TRUE(runtime_->exit_requested());
    EXPECT_EQ(runtime_->exit_code(), 3);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(ran);
    runtime_->start_timer(1, [&] { ++ticks; });  // a timer started after the end never ticks
    run_loop_for(10);
    EXPECT_EQ(ticks, 0);
}

TEST_F(QtRuntimeTest, SerialPortsOnlyForMappedComNumbers) {
    platform::SerialSettings settings;
    EXPECT_EQ(runtime_->open_serial(4, settings), nullptr);
    QtRuntime mapped({{4, "/nonexistent/tty"}});
    EXPECT_EQ(mapped.open_serial(4, settings), nullptr);
    EXPECT_EQ(mapped.open_serial(3, settings), nullptr);
}

TEST_F(QtRuntimeTest, LocalTimeIsAPlausibleDate) {
    const platform::LocalDateTime now = runtime_->local_now();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
    EXPECT_TRUE(now.day >= 1 && now.day <= 31);
    EXPECT_TRUE(now.hour >= 0 && now.hour < 24);
}

}  // namespace

namespace {

TEST(QtRuntimeLoopTest, ExitEndsTheRunningLoopWithItsCode) {
    gui_test::ensure_application();
    QtRuntime runtime;
    platform::set_runtime(&runtime);
    QTimer::singleShot(0, [&] { runtime.exit_program(5); });
    EXPECT_EQ(QCoreApplication::exec(), 5);
    EXPECT_TRUE(runtime.exit_requested());
    platform::set_runtime(nullptr);
}

}  // namespace
