// A stop or an alarm that comes while a handler sits in one of the link's pauses ends the test
// there: the output word goes idle at that moment, the rest of the handler's words never go
// out, and the stop or alarm then runs as its own event. Each test is run once to learn its
// pauses; then, for every kind of pause (by its length), it is run again and the operator's
// stop, the stop key or a board's alarm comes in the middle of the first pause of that kind.
// Pauses inside a set-up message are not cut (the message is finished first, with the output
// idle at once): the stop table checks those.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/hot_keys.h"
#include "link/link_codes.h"
#include "link/send_rules.h"
#include "testctl/output_word.h"
#include "tests/link/board_words_fixture.h"
#include "tests/support/link_word_roles.h"
#include "tests/support/program/set_tests.h"

namespace link_test {
namespace {

using namespace zlink;
using platform::Millis;
using platform::OperatorInput;
using test_support::SetTest;

enum class Trigger { StopButton, StopKey, WaveAlarm, CurrentAlarm };

const char* trigger_name(Trigger trigger) {
    switch (trigger) {
        case Trigger::StopButton:
            return "stop button";
        case Trigger::StopKey:
            return "F3";
        case Trigger::WaveAlarm:
            return "overload alarm";
        case Trigger::CurrentAlarm:
            return "zero-current alarm";
    }
    return "";
}

std::string word_name(float word) {
    if (const CodeInfo* code = find_code(word)) return std::string(code->name);
    return std::to_string(word);
}

// The set's tests whose pauses are cut here, one of each kind of dialogue; the stop table cuts
// every test of the set.
const char* const kTestsUnderWatch[] = {"ct_excitation", "ct_ratio", "ct_burden",
                                        "pt_polarity_ratio"};

class PauseWatch : public BoardWordsTest {
  protected:
    app::Form1& start_test(const SetTest& test) {
        sim::TestSetConfig config;
        config.dut.type = test.dut;
        app::Form1& f = start_on(config);
        test_support::select(f, test);
        forget_what_was_done();
        sleeps_before = rt.sleeps().size();
        started_at = rt.now_ms();
        // The start as the operator's own event, so that a cut in its pauses ends there.
        rt.operator_input_at(started_at, {}, [&f, &test] {
            EXPECT_TRUE(test_support::control(f, test.start).user_click()) << test.name;
        });
        return f;
    }

    // A whole run: every pause with its beginning (from the start), and the first moment the
    // operator could stop the test (its stop button enabled) as seen between events.
    struct WholeRun {
        std::vector<test_support::SleepRecord> pauses;
        Millis stop_offered_from = -1;
    };
    // Does a board wait for the values of a set-up code at `at` (virtual time)?
    bool inside_a_message(Millis at) {
        test_support::OpenMessages open;
        for (const auto& [com, line] :
             {std::pair{2, Board::Volt}, std::pair{3, Board::Wave}, std::pair{4, Board::Cur}}) {
            for (const test_support::WrittenWord& w : rt.port(com).written_words()) {
                if (w.time <= at) open.take(line, w.value);
            }
        }
        return open.any_open();
    }

    WholeRun whole_run(const SetTest& test) {
        app::Form1& f = start_test(test);
        WholeRun run;
        rt.advance(1);
        while (test_support::runs_a_test(f) && rt.now_ms() < started_at + 240000) {
            if (run.stop_offered_from < 0 && test_support::control(f, test.stop).Enabled()) {
                run.stop_offered_from = rt.now_ms() - started_at;
            }
            rt.advance(10);
        }
        EXPECT_FALSE(test_support::runs_a_test(f)) << test.name << " did not end by itself";
        for (std::size_t i = sleeps_before; i < rt.sleeps().size(); ++i) {
            const test_support::SleepRecord& s = rt.sleeps()[i];
            if (s.ms > 0 && !inside_a_message(s.time)) {
                run.pauses.push_back({s.time - started_at, s.ms});
            }
        }
        return run;
    }

    // Schedules `trigger` at `at`; the check of what the program did by then runs as the first
    // event after the cut.
    void schedule(app::Form1& f, const SetTest& test, Trigger trigger, Millis at,
                  std::function<void()> at_the_cut) {
        switch (trigger) {
            case Trigger::StopButton: {
                forms::Control& stop = test_support::control(f, test.stop);
                rt.operator_input_at(
                    at, {OperatorInput::Kind::Click, stop.Name(), -1, 0}, [at_the_cut, &stop] {
                        at_the_cut();
                        EXPECT_TRUE(stop.user_click()) << "the stop button takes no click";
                    });
                return;
            }
            case Trigger::StopKey:
                rt.operator_input_at(at,
                                     {OperatorInput::Kind::KeyUp, "", -1, app::hot_keys::kKeyF3},
                                     [at_the_cut, &f] {
                                         at_the_cut();
                                         f.user_key_up(app::hot_keys::kKeyF3);
                                     });
                return;
            case Trigger::WaveAlarm:
            case Trigger::CurrentAlarm: {
                // Not a stop: only the look at the moment of the cut, ahead of the alarm (it
                // comes first at that time, so that it waits when the alarm cuts the pause).
                rt.operator_input_at(at, {}, at_the_cut);
                const bool wave = trigger == Trigger::WaveAlarm;
                rt.port(wave ? 3 : 4)
                    .arrive_at(at, test_support::words_to_bytes(
                                       {wave ? WAVE_ALARM_OVERLOAD : CUR_ALARM_CURRENT_ZERO}));
                return;
            }
        }
    }

    // Nothing written from `from` on but the words that end a board's work.
    void expect_only_end_words_since(Millis from, const std::string& where) {
        for (const auto& [com, speaker] :
             {std::pair{2, Board::Volt}, std::pair{3, Board::Wave}, std::pair{4, Board::Cur}}) {
            for (const test_support::WrittenWord& w : rt.port(com).written_words()) {
                if (w.time < from) continue;
                EXPECT_TRUE(ends_board_work(speaker, w.value))
                    << where << ": COM" << com << " got " << word_name(w.value) << " at "
                    << w.time - started_at << " ms";
            }
        }
    }

    std::size_t sleeps_before = 0;
    Millis started_at = 0;
};

TEST_F(PauseWatch, AStopOrAnAlarmInsideEveryKindOfPauseEndsTheTestThere) {
    std::map<Trigger, std::set<Millis>> kinds_cut;
    for (const char* name : kTestsUnderWatch) {
        const SetTest& test = test_support::set_test(name);
        const WholeRun run = whole_run(test);
        ASSERT_FALSE(run.pauses.empty()) << test.name;
        for (Trigger trigger :
             {Trigger::StopButton, Trigger::StopKey, Trigger::WaveAlarm, Trigger::CurrentAlarm}) {
            const bool stop = trigger == Trigger::StopButton || trigger == Trigger::StopKey;
            if (trigger == Trigger::StopKey && test.page != app::hot_keys::kExcitationPage &&
                test.page != app::hot_keys::kRatioPage) {
                continue;  // F3 stops the test of its own page on these two pages
            }
            // An alarm may come in any pause; a stop only once the test offers one.
            const Millis from = stop ? run.stop_offered_from : 0;
            ASSERT_GE(from, 0) << test.name << " never offers its stop";
            std::map<Millis, Millis> first_of_kind;
            for (const test_support::SleepRecord& pause : run.pauses) {
                if (pause.time >= from && !first_of_kind.contains(pause.ms)) {
                    first_of_kind[pause.ms] = pause.time;
                }
            }
            for (const auto& [length, begins] : first_of_kind) {
                const std::string where = std::string(test.name) + ", " + trigger_name(trigger) +
                                          " in a " + std::to_string(length) + " ms pause (from " +
                                          std::to_string(begins) + " ms)";
                app::Form1& f = start_test(test);
                const Millis cut_at = started_at + begins + length / 2;
                bool cut_seen = false;
                std::size_t levels_at_cut = 0;
                schedule(f, test, trigger, cut_at, [&] {
                    cut_seen = true;
                    EXPECT_EQ(rt.now_ms(), cut_at) << where << ": not cut at once";
                    const std::vector<std::uint32_t> levels = new_levels();
                    ASSERT_FALSE(levels.empty()) << where;
                    EXPECT_EQ(levels.back(), testctl::OUTPUT_WORD_IDLE) << where;
                    levels_at_cut = levels.size();
                });
                rt.advance(1);
                rt.advance_to(cut_at + 30000);  // longer than every watchdog
                if (!cut_seen) continue;        // the test had ended before: nothing to cut
                bool cut_short = false;
                for (std::size_t i = sleeps_before; i < rt.sleeps().size(); ++i) {
                    const test_support::SleepRecord& s = rt.sleeps()[i];
                    if (s.time < cut_at && s.time + s.ms == cut_at) cut_short = true;
                }
                EXPECT_TRUE(cut_short) << where << ": no pause ended then";
                expect_only_end_words_since(cut_at, where);
                const std::vector<std::uint32_t> levels = new_levels();
                for (std::size_t i = levels_at_cut; i < levels.size(); ++i) {
                    EXPECT_EQ(levels[i], testctl::OUTPUT_WORD_IDLE)
                        << where << ": output after the cut";
                }
                // A stop ends its test. What an alarm ends besides the cut is the alarm's own
                // path; here the cut counts: idle output, and no driving word after it.
                if (stop) {
                    EXPECT_FALSE(test_support::runs_a_test(f)) << where;
                }
                if (cut_short) {
                    kinds_cut[stop ? Trigger::StopButton : Trigger::WaveAlarm].insert(length);
                }
                if (HasFailure()) return;  // one case's report is enough to read
            }
        }
    }
    // The start's settling pause (also before a measuring command), the link gap, the error
    // stage's gap, the relay pause before the voltage trigger and the stage change: every kind
    // of pause the link has, cut by a stop and by an alarm.
    const std::set<Millis> every_kind = {LINK_GAP_MS, LINK_ERROR_STAGE_GAP_MS, LINK_VOLT_TRIGGER_MS,
                                         SETTLE_MS, LINK_STAGE_CHANGE_MS};
    EXPECT_EQ(kinds_cut[Trigger::StopButton], every_kind) << "cut by a stop";
    EXPECT_EQ(kinds_cut[Trigger::WaveAlarm], every_kind) << "cut by an alarm";
}

// The operator's stop in the pause before the last value of the demagnetisation block, the
// message that closes the set-up: the output goes idle at that moment, the board still gets the
// block's last value (it waits for it), and after it only the stop's words go out: the
// demagnetisation is never started. At moments over the whole pause, by the stop button and
// by F3.
TEST_F(PauseWatch, AStopBeforeTheDemagnetisationBlocksLastValueSetsTheOutputIdleThere) {
    const SetTest& test = test_support::set_test("ct_demagnetisation");
    whole_run(test);
    // The block: its code, then its ten values, the last one 100 ms after the one before.
    const std::vector<test_support::WrittenWord> wave = rt.port(3).written_words();
    const auto code = std::find_if(wave.rbegin(), wave.rend(),
                                   [](const auto& w) { return w.value == WAVE_SETUP_BLOCK; });
    ASSERT_NE(code, wave.rend());
    const auto block_at = static_cast<std::size_t>(wave.rend() - code) - 1;
    ASSERT_GT(wave.size(), block_at + 10);
    const Millis last_value_at = wave[block_at + 10].time - started_at;
    const float last_value = wave[block_at + 10].value;
    ASSERT_EQ(wave[block_at + 10].time - wave[block_at + 9].time, LINK_GAP_MS);

    for (Trigger trigger : {Trigger::StopButton, Trigger::StopKey}) {
        for (const Millis before : std::vector<Millis>{LINK_GAP_MS - 1, LINK_GAP_MS / 2, 5, 1}) {
            const std::string where = std::string(trigger_name(trigger)) + " " +
                                      std::to_string(before) + " ms before the last value";
            app::Form1& f = start_test(test);
            std::vector<Millis> idle_at;
            board.on_level = [&](std::uint32_t level) {
                if (level == testctl::OUTPUT_WORD_IDLE) idle_at.push_back(rt.now_ms());
            };
            const Millis cut_at = started_at + last_value_at - before;
            schedule(f, test, trigger, cut_at, [] {});
            rt.advance(1);
            rt.advance_to(cut_at + 30000);  // longer than every watchdog
            board.on_level = nullptr;
            const auto first_idle = std::find_if(idle_at.begin(), idle_at.end(),
                                                 [&](Millis at) { return at >= cut_at; });
            ASSERT_NE(first_idle, idle_at.end()) << where << ": never idle";
            EXPECT_EQ(*first_idle, cut_at) << where << ": the output not idle at once";
            bool last_value_sent = false;
            for (const test_support::WrittenWord& w : rt.port(3).written_words()) {
                if (w.time == started_at + last_value_at && w.value == last_value) {
                    last_value_sent = true;
                }
            }
            EXPECT_TRUE(last_value_sent) << where << ": the board never got the block's last value";
            expect_only_end_words_since(started_at + last_value_at + 1, where);
            EXPECT_FALSE(test_support::runs_a_test(f)) << where;
            if (HasFailure()) return;  // one case's report is enough to read
        }
    }
}

TEST_F(PauseWatch, TheStopOvertakesTheBoardsWordsQueuedBehindAHandler) {
    // The excitation run's set-up after the acknowledgement (100 ms gaps from about 1.1 s):
    // the current board's next words come in one of its gaps and the operator clicks stop
    // right after them. The stop runs first, and the queued words drive nothing. The gap is
    // the one between the excitation frequency's code and its value: the value still goes out,
    // so that the board never takes a stop word for it, and the stop runs right after it.
    const SetTest& test = test_support::set_test("ct_excitation");
    app::Form1& f = start_test(test);
    const Millis words_at = started_at + 1150;
    rt.port(4).arrive_at(
        words_at, test_support::words_to_bytes({CUR_RELAY_TO_VOLT, CUR_MARK_DC_CURRENT, 1.0f}));
    std::vector<std::string> order;
    Millis stopped_at = 0;
    rt.operator_input_at(words_at + 5, {OperatorInput::Kind::Click, "Command5", -1, 0}, [&] {
        order.push_back("stop");
        stopped_at = rt.now_ms();
        EXPECT_EQ(f.MSComm4.InBufferCount(), 12) << "the board's words wait, untouched";
        EXPECT_TRUE(f.Command5.user_click());
    });
    rt.advance(1);
    rt.advance_to(words_at + 30000);
    EXPECT_EQ(order, std::vector<std::string>{"stop"});
    std::vector<float> before_the_stop;
    for (const auto& w : rt.port(4).written_words()) {
        if (w.time >= words_at && w.time <= stopped_at) before_the_stop.push_back(w.value);
    }
    EXPECT_EQ(before_the_stop, std::vector<float>{50.0f}) << "the frequency's value, then the stop";
    EXPECT_LE(stopped_at, words_at + 5 + LINK_GAP_MS);
    expect_only_end_words_since(stopped_at + 1, "the stop after the queued words");
    EXPECT_EQ(new_levels().back(), testctl::OUTPUT_WORD_IDLE);
    EXPECT_FALSE(test_support::runs_a_test(f));
    int end_messages = 0;
    for (const test_support::MessageBoxRecord& box : new_boxes()) {
        if (box.text.starts_with("励磁测试结束")) ++end_messages;
    }
    EXPECT_EQ(end_messages, 1);
}

}  // namespace
}  // namespace link_test
