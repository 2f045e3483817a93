// A board's alarm has come and waits to be handled when the output would go on. The operator
// starts a test: the click goes first (the operator's input overtakes queued board words), but
// the output never goes on for a test the alarm is about to end, whether the alarm waits in its
// serial control or still with the line's device, not yet taken in. The start is refused with
// the output idle, the alarm then tells itself, the window is idle again, and the next start
// runs as a first one does (every CT and PT test of the set, by its start button). The fast
// ratio's end with the alarm queued behind its last reading starts no sequence. See
// stop_table.h for the fixture.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/link_word_roles.h"
#include "tests/support/virtual_serial_port.h"
#include "tests/testctl/stop_table.h"

namespace testctl_test {
namespace {

using test_support::SetTest;

// Where the alarm waits when the start comes.
enum class AlarmWaits {
    InTheControl,   // handed to the program: in the serial control's buffer, its event queued
    WithTheDevice,  // come on the line, not yet taken in (the driver holds it)
};

struct StartCase {
    const SetTest* test;
    AlarmWaits waits;
};

// When the fast ratio's run hands over to the sequence: the second time the output goes on,
// after the fast ratio's own switch-on.
std::optional<platform::Millis> sequence_switch_on(const StopTable::Reference& ref) {
    int switched_on = 0;
    for (const StopTable::Done& d : ref.done) {
        if (d.output && d.level == 0xF0 && ++switched_on == 2) return d.at;
    }
    return std::nullopt;
}

class StartBehindAlarm : public StopTable, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartBehindAlarm, SwitchesNothingOnAndTheAlarmEndsIt) {
    const SetTest& test = *GetParam().test;
    boot(test);
    const Reference ref = run_whole(test);

    test_support::select(*window, test);
    const std::size_t from = done.size();
    const std::size_t boxes_from = rt.message_boxes().size();
    started_at = rt.now_ms();
    const int wave = zlink::com_number(zlink::Board::Wave);
    if (GetParam().waits == AlarmWaits::InTheControl) {
        feed_words(wave, {zlink::WAVE_ALARM_OVERLOAD});
    } else {
        rt.port(wave).hold(test_support::words_to_bytes({zlink::WAVE_ALARM_OVERLOAD}));
    }
    rt.operator_input_at(
        rt.now_ms(), {platform::OperatorInput::Kind::Click, test.start, -1, 0},
        [this, &test] { test_support::control(*window, test.start).user_click(); });
    rt.advance(1);
    std::vector<std::string> problems = watchdogs_left_running();
    rt.advance(kAfterCut);

    for (std::size_t i = from; i < done.size(); ++i) {
        const Done& d = done[i];
        if (d.output ? d.level != 0xFF
                     : test_support::role_of(d.board, d.word) !=
                           test_support::LinkWordRole::EndsOutput) {
            problems.push_back("after the alarm came: " + describe(d, started_at));
        }
    }
    int critical = 0;
    int end_messages = 0;
    for (std::size_t i = boxes_from; i < rt.message_boxes().size(); ++i) {
        const test_support::MessageBoxRecord& box = rt.message_boxes()[i];
        if (box.icon == platform::MsgIcon::Critical) ++critical;
        if (box.icon == platform::MsgIcon::Information && box.title == "停止输出") ++end_messages;
        if (box.text.find("评估") != std::string::npos) {
            problems.push_back("a verdict: \"" + box.text + "\"");
        }
    }
    if (critical != 1) problems.push_back(std::to_string(critical) + " alarm messages");
    // A start that had already opened its polarity step ends it with its stop's message.
    if (end_messages > 1) problems.push_back(std::to_string(end_messages) + " end messages");
    for (const std::string& d : test_support::differences_from_idle(*window, test)) {
        problems.push_back("not idle: " + d);
    }
    EXPECT_TRUE(problems.empty()) << test.name << ":\n  " << [&] {
        std::string all;
        for (const std::string& p : problems) all += p + "\n  ";
        return all;
    }();

    // The next start runs as the first one did.
    expect_runs_as_first(ref, test, "the run after the refused start");
}

// The fast ratio's last reading comes, and an overload alarm behind it before it is handled:
// the reading ends the fast ratio, which would start the sequence with the output on.
TEST_F(StopTable, TheFastRatiosEndStartsNoSequenceWhileAnAlarmWaits) {
    const SetTest* test = nullptr;
    for (const SetTest& t : test_support::set_tests()) {
        if (std::string(t.name) == "ct_fast_ratio_then_sequence") test = &t;
    }
    ASSERT_NE(test, nullptr);
    boot(*test);
    const Reference ref = run_whole(*test);
    const std::optional<platform::Millis> sequence_on = sequence_switch_on(ref);
    ASSERT_TRUE(sequence_on.has_value());
    platform::Millis last_reading = 0;
    for (const BoardWord& w : ref.board_words) {
        if (w.at <= *sequence_on) last_reading = std::max(last_reading, w.at);
    }

    const platform::Millis started = start_test(*test);
    rt.advance_to(started + last_reading - 1);
    ASSERT_TRUE(test_support::runs_a_test(*window));
    const std::size_t from = done.size();
    const std::size_t boxes_from = rt.message_boxes().size();
    rt.sleep(1);  // the reading comes in, not yet handled
    const auto alarm = board_words_of(Cut::AlarmBehindBoardWords);
    feed_words(zlink::com_number(alarm->first), alarm->second);
    rt.advance(1);
    std::vector<std::string> problems = watchdogs_left_running();
    rt.advance(kAfterCut);
    for (std::string& p : problems_after_cut(*test, Cut::AlarmBehindBoardWords, from, boxes_from)) {
        problems.push_back(std::move(p));
    }
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << all;
    expect_runs_as_first(ref, *test, "the run after the alarm");
}

// The alarm comes on the waveform board's line (held with the device, not yet taken in) at 50
// moments around the fast ratio's hand-over to the sequence, 1 ms apart: the output never goes
// on at or after the moment the alarm reached the program's input, and the alarm ends the run.
TEST_F(StopTable, AnAlarmAcrossTheFastRatiosHandOverIsNeverFollowedByASwitchOn) {
    const SetTest& test = test_support::set_test("ct_fast_ratio_then_sequence");
    boot(test);
    const Reference ref = run_whole(test);
    const std::optional<platform::Millis> sequence_on = sequence_switch_on(ref);
    ASSERT_TRUE(sequence_on.has_value());
    const auto alarm = board_words_of(Cut::AlarmBehindBoardWords);
    const int com = zlink::com_number(alarm->first);

    std::vector<std::string> problems;
    for (platform::Millis offset = -25; offset < 25; ++offset) {
        const platform::Millis started = start_test(test);
        const platform::Millis alarm_at = started + *sequence_on + offset;
        const std::size_t from = done.size();
        rt.port(com).hold_at(alarm_at, test_support::words_to_bytes(alarm->second));
        rt.advance_to(alarm_at + kAfterCut);
        const std::string at = "alarm at the hand-over " + std::to_string(offset) + " ms: ";
        for (std::size_t i = from; i < done.size(); ++i) {
            const Done& d = done[i];
            if (d.output && d.level != 0xFF && d.at >= alarm_at) {
                problems.push_back(at + describe(d, started));
            }
        }
        for (const std::string& d : test_support::differences_from_idle(*window, test)) {
            problems.push_back(at + "not idle: " + d);
        }
    }
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << all;
}

std::vector<StartCase> all_starts() {
    std::vector<StartCase> starts;
    for (const SetTest& test : test_support::set_tests()) {
        for (AlarmWaits waits : {AlarmWaits::InTheControl, AlarmWaits::WithTheDevice}) {
            starts.push_back({&test, waits});
        }
    }
    return starts;
}

INSTANTIATE_TEST_SUITE_P(EveryTest, StartBehindAlarm, ::testing::ValuesIn(all_starts()),
                         [](const ::testing::TestParamInfo<StartCase>& param) {
                             return std::string(param.param.test->name) +
                                    (param.param.waits == AlarmWaits::InTheControl
                                         ? ""
                                         : "_alarm_with_the_device");
                         });

}  // namespace
}  // namespace testctl_test
