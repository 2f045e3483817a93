// A board's alarm has come and waits to be handled when the operator starts a test: the click
// goes first (the operator's input overtakes queued board words), but the output never goes on
// for a test the alarm is about to end. The start is refused with the output idle, the alarm
// then tells itself, the window is idle again, and the next start runs as a first one does.
// Every CT and PT test of the set, by its start button. See stop_table.h for the fixture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/link_word_roles.h"
#include "tests/testctl/stop_table.h"

namespace testctl_test {
namespace {

using test_support::SetTest;

class StartBehindAlarm : public StopTable, public ::testing::WithParamInterface<const SetTest*> {};

TEST_P(StartBehindAlarm, SwitchesNothingOnAndTheAlarmEndsIt) {
    const SetTest& test = *GetParam();
    boot(test);
    const Reference ref = run_whole(test);

    test_support::select(*window, test);
    const std::size_t from = done.size();
    const std::size_t boxes_from = rt.message_boxes().size();
    started_at = rt.now_ms();
    feed_words(zlink::com_number(zlink::Board::Wave), {zlink::WAVE_ALARM_OVERLOAD});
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

std::vector<const SetTest*> all_tests() {
    std::vector<const SetTest*> tests;
    for (const SetTest& test : test_support::set_tests()) tests.push_back(&test);
    return tests;
}

INSTANTIATE_TEST_SUITE_P(EveryTest, StartBehindAlarm, ::testing::ValuesIn(all_tests()),
                         [](const ::testing::TestParamInfo<const SetTest*>& param) {
                             return std::string(param.param->name);
                         });

}  // namespace
}  // namespace testctl_test
