// The output is to go on inside a run (a step after a pause, the sequence's next item), while a
// board's alarm has come on its line but is not yet taken in: the line's device still holds it.
// Every look for a waiting alarm (a pause's, the next item's, the switch-on's) takes in the
// lines first, so the alarm is seen before the output goes on: from its coming on nothing
// drives the set and the output stays idle, the alarm ends the test with its message, and the
// next run goes as the first (every switch-on inside a run of every CT and PT test of the set).
// See stop_table.h for the fixture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/virtual_serial_port.h"
#include "tests/testctl/stop_table.h"

namespace testctl_test {
namespace {

using platform::Millis;
using test_support::SetTest;

class SwitchOnBehindHeldAlarm : public StopTable,
                                public ::testing::WithParamInterface<const SetTest*> {};

TEST_P(SwitchOnBehindHeldAlarm, NothingGoesOnAndTheAlarmEndsTheTest) {
    const SetTest& test = *GetParam();
    boot(test);
    const Reference ref = run_whole(test);

    int inside_a_run = 0;
    for (std::size_t k = 0; k < ref.done.size(); ++k) {
        const Done& on = ref.done[k];
        if (!switches_on(on) || on.at == 0) continue;  // the start's own: start_behind_alarm
        ++inside_a_run;
        const Cut cut = quiet_alarm(ref, on.at - 1, on.at);
        SCOPED_TRACE(test.name + std::string(": the switch-on at +") + std::to_string(on.at) +
                     " ms behind " + cut_name(cut));
        const auto alarm = board_words_of(cut);
        const std::size_t run_from = done.size();
        const Millis start = rt.now_ms();
        rt.port(zlink::com_number(alarm->first))
            .hold_at(start + on.at - 1, test_support::words_to_bytes(alarm->second));
        start_test(test);
        rt.advance_to(start + on.at);
        std::vector<std::string> problems = watchdogs_left_running();
        rt.advance(kAfterCut);
        // From the alarm's coming on, whoever sees it first (a pause, the switch-on), nothing
        // drives the set.
        const Millis came = start + on.at - 1;
        std::size_t from = run_from;
        while (from < done.size() && done[from].at < came) ++from;
        std::size_t boxes_from = 0;
        while (boxes_from < rt.message_boxes().size() &&
               rt.message_boxes()[boxes_from].time < came) {
            ++boxes_from;
        }
        for (std::string& p : problems_after_cut(test, cut, from, boxes_from)) {
            problems.push_back(std::move(p));
        }
        std::string all;
        for (const std::string& p : problems) all += "\n  " + p;
        EXPECT_TRUE(problems.empty()) << all;
        expect_runs_as_first(ref, test, "the run after the alarm");
    }
    if (inside_a_run == 0) SUCCEED() << test.name << " switches the output on only at its start";
}

std::vector<const SetTest*> all_tests() {
    std::vector<const SetTest*> tests;
    for (const SetTest& test : test_support::set_tests()) tests.push_back(&test);
    return tests;
}

INSTANTIATE_TEST_SUITE_P(EveryTest, SwitchOnBehindHeldAlarm, ::testing::ValuesIn(all_tests()),
                         [](const ::testing::TestParamInfo<const SetTest*>& param) {
                             return std::string(param.param->name);
                         });

}  // namespace
}  // namespace testctl_test
