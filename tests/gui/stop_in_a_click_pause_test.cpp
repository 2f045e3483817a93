// A test started by a click on its start button, stopped while that click's handler waits in
// one of its pauses, through the real window on the Qt runtime: the click and the keys come as
// the window system brings them. F3 ends the test as its stop button does (the end message, the
// idle look, and the next start runs); a termination signal or the main window's close ends the
// program the same way (the running test's stop, then the shutdown). Either way the pause is
// cut at once: from then on no word that drives the set and no output word but the idle one.
// A signal that comes again 30 ms later (Ctrl-C twice, a supervisor that repeats its request)
// changes nothing: the program still ends through its orderly end, the idle output word last.

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "link/link_codes.h"
#include "testctl/output_word.h"
#include "tests/gui/gui_test_support.h"
#include "tests/gui/program_on_lines.h"
#include "tests/gui/set_up_message_watch.h"
#include "tests/support/case_name.h"
#include "tests/support/link_word_roles.h"
#include "tests/support/program/set_tests.h"
#include "tests/support/virtual_serial_port.h"

namespace {

using zlink::Board;

constexpr int kWaitMs = 5000;

// When the stop comes: after the start's word `after` on the waveform board's line, or (none)
// as soon as the start has switched the output on; the handler waits in a pause then.
struct Moment {
    const char* name;
    const char* test;  // as set_tests() names it
    std::optional<float> after;
};

const Moment kMoments[] = {
    {"ct_ratio", "ct_ratio", zlink::WAVE_TEST_BEGIN},
    {"ct_fast_ratio", "ct_fast_ratio", zlink::WAVE_START_ERROR_STAGE},
    // Inside the set-up message of both boards: their frequency codes have gone out, their
    // values are still to come.
    {"ct_fast_ratio_inside_a_message", "ct_fast_ratio", zlink::WAVE_SET_FREQUENCY},
    {"ct_automatic", "ct_automatic", std::nullopt},
    {"ct_automatic_fast_polarity", "ct_automatic_fast_polarity", std::nullopt},
    {"pt_polarity_ratio", "pt_polarity_ratio", std::nullopt},
    {"ct_demagnetisation", "ct_demagnetisation", std::nullopt},
    {"pt_excitation", "pt_excitation", std::nullopt},
};

enum class Stop { F3, Signal, SignalTwice, WindowClose };

const char* stop_name(Stop stop) {
    switch (stop) {
        case Stop::F3:
            return "F3";
        case Stop::Signal:
            return "SIGTERM";
        case Stop::SignalTwice:
            return "SIGTERM twice";
        case Stop::WindowClose:
            return "the main window's close";
    }
    return "";
}

struct Case {
    const Moment* moment;
    Stop stop;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.moment->name << " by " << stop_name(c.stop);
}

std::vector<Case> all_cases() {
    std::vector<Case> cases;
    for (const Moment& moment : kMoments) {
        for (Stop stop : {Stop::F3, Stop::Signal, Stop::SignalTwice, Stop::WindowClose}) {
            cases.push_back({&moment, stop});
        }
    }
    return cases;
}

const test_support::SetTest& set_test(const char* name) {
    for (const test_support::SetTest& test : test_support::set_tests()) {
        if (std::string(test.name) == name) return test;
    }
    throw std::runtime_error(name);
}

// The program on its lines, driven by the operator's clicks and keys as the window system
// brings them, with what it did from a mark on.
class ClickedProgram : public gui_test::ProgramOnLines {
  protected:
    QWindow* window() { return shell->view(*form)->window()->windowHandle(); }

    // The operator's left click on a control, as the window system brings it.
    void post_click(const char* name) {
        gui::FormView* view = shell->view(*form);
        QWidget* widget = view->widget(test_support::control(*form, name));
        ASSERT_NE(widget, nullptr) << name;
        const QPointF at = widget->mapTo(view->window(), widget->rect().center());
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QCoreApplication::postEvent(
                window(),
                new QMouseEvent(type, at, at, QPointF(), Qt::LeftButton,
                                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                Qt::NoModifier));
        }
    }
    void post_f3() {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QCoreApplication::postEvent(window(), new QKeyEvent(type, Qt::Key_F3, Qt::NoModifier));
        }
    }

    bool started(const Moment& moment) {
        if (!moment.after) return switched_on();
        for (float word : heard(Board::Wave)) {
            if (word == *moment.after) return true;
        }
        return false;
    }
    // The output went on since the `from`th output word.
    bool switched_on(std::size_t from) const {
        const std::vector<std::uint32_t> now = levels();
        for (std::size_t k = from; k < now.size(); ++k) {
            if (now[k] != testctl::OUTPUT_WORD_IDLE) return true;
        }
        return false;
    }
    bool switched_on() const { return switched_on(levels_at_click); }
    void click_start(const test_support::SetTest& test) {
        levels_at_click = levels().size();
        post_click(test.start);
    }
    std::string not_idle(const test_support::SetTest& test) {
        std::string out;
        for (const std::string& d : test_support::differences_from_idle(*form, test)) {
            out += " " + d + ";";
        }
        return out;
    }

    std::size_t levels_at_click = 0;

    // What the program did from the stop on: the words that drive the set, and the output
    // words; a description of the first thing that should not be there. A set-up code and its
    // values are one message: the values of one begun before the stop still go out, and no
    // code reaches a board while it waits for a value.
    struct Mark {
        std::size_t words[3];
        std::size_t levels;
    };
    Mark mark_now() {
        return {{heard(Board::Wave).size(), heard(Board::Volt).size(), heard(Board::Cur).size()},
                levels().size()};
    }
    std::vector<std::string> done_since(const Mark& mark) {
        std::vector<std::string> wrong;
        const Board boards[] = {Board::Wave, Board::Volt, Board::Cur};
        for (int i = 0; i < 3; ++i) {
            const std::vector<float>& words = heard(boards[i]);
            test_support::OpenMessages messages;
            for (std::size_t k = 0; k < mark.words[i]; ++k) messages.take(boards[i], words[k]);
            for (std::size_t k = mark.words[i]; k < words.size(); ++k) {
                const zlink::CodeInfo* code =
                    zlink::find_code(boards[i], zlink::Direction::ToBoard, words[k]);
                const bool owed = messages.owed(boards[i]) > 0;
                const bool completes_message = owed && code == nullptr;
                if (!messages.take(boards[i], words[k])) {
                    wrong.push_back("a message split by " + std::string(code->name));
                }
                if (completes_message || test_support::role_of(boards[i], words[k]) ==
                                             test_support::LinkWordRole::EndsOutput) {
                    continue;
                }
                wrong.push_back(code != nullptr ? std::string(code->name)
                                                : "word " + std::to_string(words[k]));
            }
        }
        const std::vector<std::uint32_t> now = levels();
        if (now.size() == mark.levels) wrong.push_back("no output word after the stop");
        for (std::size_t k = mark.levels; k < now.size(); ++k) {
            if (now[k] != testctl::OUTPUT_WORD_IDLE) {
                wrong.push_back("output word " + std::to_string(now[k]));
            }
        }
        return wrong;
    }
};

class StopInAClickPause : public ClickedProgram, public ::testing::WithParamInterface<Case> {};

TEST_P(StopInAClickPause, CutsTheHandlerAndEndsTheTest) {
    const Moment& moment = *GetParam().moment;
    const Stop stop = GetParam().stop;
    const test_support::SetTest& test = set_test(moment.test);
    start_up();
    answer_every_box();
    test_support::select(*form, test);

    // The stop comes from the Qt loop that the start's pauses let run.
    std::optional<Mark> mark;
    std::size_t boxes_before = 0;
    std::jthread repeated_signal;
    QTimer watch;
    watch.setInterval(2);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (mark || !started(moment)) return;
        mark = mark_now();
        boxes_before = boxes.size();
        switch (stop) {
            case Stop::F3:
                post_f3();
                break;
            case Stop::Signal:
                ::raise(SIGTERM);
                break;
            case Stop::SignalTwice:
                ::raise(SIGTERM);
                // The repeat comes whatever the program's thread does then (the orderly end's
                // pauses run no event): from a thread of its own, as from another process.
                repeated_signal = std::jthread([] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    ::kill(::getpid(), SIGTERM);
                });
                break;
            case Stop::WindowClose:
                shell->view(*form)->window()->close();
                break;
        }
    });
    watch.start();
    click_start(test);
    ASSERT_TRUE(gui_test::wait_until([&] { return mark.has_value(); }, kWaitMs))
        << "the start did not come so far";

    if (stop != Stop::F3) {
        ASSERT_TRUE(gui_test::wait_until([&] { return form->program_ended(); }, kWaitMs));
        if (repeated_signal.joinable()) repeated_signal.join();
        EXPECT_EQ(done_since(*mark), std::vector<std::string>{});
        EXPECT_FALSE(test_support::runs_a_test(*form));
        // The orderly end's last word: the idle output word, then the output path released.
        ASSERT_GE(output_log.size(), 2u);
        EXPECT_EQ(output_log.back(), test_support::OutputCall{"uninit"});
        EXPECT_EQ(output_log[output_log.size() - 2].what, "level");
        EXPECT_EQ(output_log[output_log.size() - 2].c, testctl::OUTPUT_WORD_IDLE);
        EXPECT_EQ(runtime->exit_code(), 0);
        return;
    }
    ASSERT_TRUE(gui_test::wait_until(
        [&] { return test_support::differences_from_idle(*form, test).empty(); }, kWaitMs))
        << "not idle:" << not_idle(test);
    EXPECT_EQ(done_since(*mark), std::vector<std::string>{});
    int end_messages = 0;
    for (std::size_t i = boxes_before; i < boxes.size(); ++i) {
        EXPECT_FALSE(boxes[i].critical) << boxes[i].text;
        if (boxes[i].title == "停止输出") ++end_messages;
    }
    EXPECT_EQ(end_messages, 1);

    // The next start runs: the output goes on again and the test runs until its stop button.
    watch.stop();
    click_start(test);
    ASSERT_TRUE(gui_test::wait_until([&] { return switched_on(); }, kWaitMs))
        << "the next start did not switch the output on";
    EXPECT_TRUE(test_support::runs_a_test(*form));
    post_click(test.stop);
    EXPECT_TRUE(gui_test::wait_until(
        [&] { return test_support::differences_from_idle(*form, test).empty(); }, kWaitMs))
        << "not idle after the next run's stop:" << not_idle(test);
}

INSTANTIATE_TEST_SUITE_P(EveryClickStart, StopInAClickPause, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<Case>& param) {
                             return test_support::case_name(std::string(param.param.moment->name) +
                                                            " by " + stop_name(param.param.stop));
                         });

// The main window's close box while a test runs, at each word the start sends and once the test
// waits on a board that does not answer (no handler runs then): the shutdown stops the test as
// an abnormal end. The program ends within 2 s, shows no box and tells no verdict; from the
// close on no word that drives the set and no output word but the idle one, the last one idle.
struct CloseMoment {
    const test_support::SetTest* test;
    int after_words;  // the close comes after this many words of the start; 0: once it waits
};

void PrintTo(const CloseMoment& c, std::ostream* out) {
    *out << c.test->name << " " << c.after_words;
}

// The start's words come 100 ms apart or closer; a test that sends nothing for this long waits
// on a board.
constexpr int kWaitingAfterMs = 400;
constexpr int kMomentsPerTest = 8;
constexpr int kEndWithinMs = 2000;

std::vector<CloseMoment> close_moments() {
    std::vector<CloseMoment> moments;
    for (const test_support::SetTest& test : test_support::set_tests()) {
        for (int k = 0; k <= kMomentsPerTest; ++k) moments.push_back({&test, k});
    }
    return moments;
}

class WindowCloseWhileATestRuns : public ClickedProgram,
                                  public ::testing::WithParamInterface<CloseMoment> {};

TEST_P(WindowCloseWhileATestRuns, EndsTheProgramWithNoBoxAndTheOutputIdle) {
    const CloseMoment moment = GetParam();
    const test_support::SetTest& test = *moment.test;
    start_up();
    answer_every_box();
    test_support::select(*form, test);
    const auto words_heard = [&] {
        return heard(Board::Wave).size() + heard(Board::Volt).size() + heard(Board::Cur).size();
    };
    const std::size_t words_before = words_heard();

    click_start(test);
    QElapsedTimer quiet;
    quiet.start();
    std::size_t seen = words_before;
    const auto ready = [&] {
        const std::size_t now = words_heard();
        if (now != seen) {
            seen = now;
            quiet.restart();
        }
        const bool waits = now > words_before && quiet.elapsed() >= kWaitingAfterMs;
        if (moment.after_words == 0) return waits;
        return now >= words_before + static_cast<std::size_t>(moment.after_words) || waits;
    };
    ASSERT_TRUE(gui_test::wait_until(ready, kWaitMs)) << "the start sent nothing";
    ASSERT_TRUE(test_support::runs_a_test(*form)) << "the test ended before the close";

    // A start may ask first (the PT tests' wiring check): only what comes after the close counts.
    const std::size_t boxes_before = boxes.size();
    const Mark mark = mark_now();
    QElapsedTimer since_close;
    since_close.start();
    shell->view(*form)->window()->close();
    ASSERT_TRUE(gui_test::wait_until([&] { return form->program_ended(); }, kEndWithinMs))
        << "still running " << since_close.elapsed() << " ms after the close";
    EXPECT_EQ(done_since(mark), std::vector<std::string>{});
    ASSERT_FALSE(levels().empty());
    EXPECT_EQ(levels().back(), testctl::OUTPUT_WORD_IDLE);
    std::vector<std::string> shown;
    for (std::size_t i = boxes_before; i < boxes.size(); ++i) shown.push_back(boxes[i].text);
    EXPECT_EQ(shown, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(EveryTest, WindowCloseWhileATestRuns, ::testing::ValuesIn(close_moments()),
                         [](const ::testing::TestParamInfo<CloseMoment>& param) {
                             const int k = param.param.after_words;
                             return std::string(param.param.test->name) +
                                    (k == 0 ? "_waiting" : "_after_" + std::to_string(k));
                         });

}  // namespace

namespace {

// The operator's stop inside a set-up message, through the real window on the Qt runtime: F3
// or the stop button, as the window system brings them, at ten moments spread over the message
// (from its code to its last value). The message's values still go out, but the output word
// goes idle within 150 ms of the key or the click, every time.
using gui_test::SetUpMessage;

using gui_test::kIdleWithinMs;
using gui_test::MessageStop;

class StopInsideASetUpMessage : public ClickedProgram,
                                public ::testing::WithParamInterface<MessageStop> {};

TEST_P(StopInsideASetUpMessage, SetsTheOutputIdleAtOnce) {
    using Clock = std::chrono::steady_clock;
    const SetUpMessage& message = *GetParam().message;
    const bool by_key = GetParam().by_key;
    const test_support::SetTest& test = set_test(message.test);
    start_up();
    answer_every_box();
    test_support::select(*form, test);
    // The moment of every idle output word, as the output path is driven.
    std::vector<Clock::time_point> idle_at;
    board.on_level = [&](std::uint32_t level) {
        if (level == testctl::OUTPUT_WORD_IDLE) idle_at.push_back(Clock::now());
    };

    const int tries = gui_test::stop_tries_per_offset(2);
    std::vector<std::string> late;
    int worst_ms = 0;
    for (int offset_index = 0; offset_index < gui_test::kStopOffsets; ++offset_index) {
        const int offset_ms = gui_test::stop_offset_ms(message, offset_index);
        for (int attempt = 0; attempt < tries; ++attempt) {
            SCOPED_TRACE(testing::Message()
                         << "offset " << offset_ms << " ms, try " << attempt + 1);
            gui_test::SetUpMessageWatch watch(*this, message, offset_ms, [&] {
                if (by_key) {
                    post_f3();
                } else {
                    post_click(test.stop);
                }
            });
            // The pointer comes over the test's panel first, as the operator's does: after a
            // stop a start click alone is not always taken.
            test_support::select(*form, test);
            click_start(test);
            ASSERT_TRUE(
                gui_test::wait_until([&] { return watch.stopped_at().has_value(); }, kWaitMs))
                << "the message did not come";
            ASSERT_FALSE(watch.answer_lost()) << "a board's answer could not be written";
            const Clock::time_point stop_at = *watch.stopped_at();
            ASSERT_TRUE(gui_test::wait_until(
                [&] { return test_support::differences_from_idle(*form, test).empty(); }, kWaitMs))
                << "not idle:" << not_idle(test);
            ASSERT_TRUE(gui_test::wait_until([&] { return watch.stop_over(); }, kWaitMs))
                << "the stop did not end the test";
            watch.end();
            const auto idle = std::find_if(idle_at.begin(), idle_at.end(),
                                           [&](Clock::time_point at) { return at >= stop_at; });
            ASSERT_NE(idle, idle_at.end()) << "no idle output word after the stop";
            const auto took =
                std::chrono::duration_cast<std::chrono::milliseconds>(*idle - stop_at).count();
            worst_ms = std::max(worst_ms, static_cast<int>(took));
            if (took > kIdleWithinMs) {
                late.push_back(std::to_string(took) + " ms at offset " + std::to_string(offset_ms));
            }
        }
    }
    EXPECT_EQ(late, std::vector<std::string>{})
        << "idle output word later than " << kIdleWithinMs << " ms after the stop";
    std::cout << message.name << (by_key ? " by F3" : " by the stop button") << ": "
              << gui_test::kStopOffsets << " offsets x " << tries
              << " tries, the idle output word at most " << worst_ms << " ms after the stop\n";
}

INSTANTIATE_TEST_SUITE_P(EverySetUpMessage, StopInsideASetUpMessage,
                         ::testing::ValuesIn(gui_test::message_stops()),
                         gui_test::message_stop_name);

}  // namespace
