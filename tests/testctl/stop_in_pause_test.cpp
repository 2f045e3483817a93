// A stop or an alarm that comes while a handler waits in one of its pauses ends the test there:
// the rest of the handler sends nothing. Every CT and PT test is run once to learn its pauses;
// then, for each kind of pause (its length and the word sent before it), the test is run again
// and the operator's stop (its button, F3), a board's alarm or the program's own end comes in
// the middle of that pause. See stop_table.h for what every cut must leave.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/testctl/stop_table.h"

namespace testctl_test {
namespace {

using platform::Millis;
using test_support::SetTest;

struct PauseCase {
    const SetTest* test;
    Cut cut;
};

std::vector<PauseCase> all_cases() {
    std::vector<PauseCase> cases;
    for (const SetTest& test : test_support::set_tests()) {
        for (Cut cut :
             {Cut::StopButton, Cut::StopKey, Cut::WaveOverload, Cut::CurZero, Cut::EndRequest}) {
            // A test without a stop button is stopped by F3 alone.
            if (cut == Cut::StopKey && test.stop == nullptr) continue;
            cases.push_back({&test, cut});
        }
    }
    return cases;
}

void PrintTo(const PauseCase& c, std::ostream* out) {
    *out << c.test->name << " cut by " << cut_name(c.cut);
}

class CutInEveryPause : public StopTable, public ::testing::WithParamInterface<PauseCase> {
  protected:
    // The cut comes at `at` (virtual time), whatever the program is doing then: the operator's
    // click waits in the event queue as the platform queues it, a board's word comes on its line.
    void cut_at(Millis at, const SetTest& test, Cut cut) {
        if (const auto words = board_words_of(cut)) {
            rt.port(zlink::com_number(words->first))
                .arrive_at(at, test_support::words_to_bytes(words->second));
            return;
        }
        if (cut == Cut::EndRequest) {
            end_request_at(at);
            return;
        }
        operator_stop_at(at, test, cut == Cut::StopKey);
    }
};

// The kinds of pause of a run: by length and the word the program sent before it, the first of
// each kind.
std::vector<test_support::SleepRecord> pause_kinds(const StopTable::Reference& ref) {
    std::map<std::pair<Millis, std::string>, test_support::SleepRecord> kinds;
    for (const test_support::SleepRecord& pause : ref.pauses) {
        if (pause.ms < 2) continue;
        std::string before = "start";
        for (const auto& d : ref.done) {
            if (d.at > pause.time) break;
            if (!d.output) before = word_name(d.board, d.word);
        }
        kinds.emplace(std::make_pair(pause.ms, before), pause);
    }
    std::vector<test_support::SleepRecord> out;
    for (const auto& [key, pause] : kinds) out.push_back(pause);
    return out;
}

TEST_P(CutInEveryPause, EndsTheTestThere) {
    const SetTest& test = *GetParam().test;
    const Cut cut = GetParam().cut;
    boot(test);
    const Reference ref = run_whole(test);
    const std::vector<test_support::SleepRecord> kinds = pause_kinds(ref);
    ASSERT_FALSE(kinds.empty()) << test.name;

    std::vector<std::string> failures;
    int cuts = 0;
    for (const test_support::SleepRecord& pause : kinds) {
        const Millis moment = pause.time + pause.ms / 2;
        const Millis at = rt.now_ms() + moment;
        const std::size_t from = done.size();
        const std::size_t boxes_from = rt.message_boxes().size();
        cut_at(at, test, cut);
        const Millis started = start_test(test);
        rt.advance_to(at);
        rt.advance(1);
        std::vector<std::string> problems = watchdogs_left_running();
        rt.advance(kAfterCut - 1);
        if (auto differs = differs_from_reference(ref, started, at)) problems.push_back(*differs);
        // From the cut on: what the program did and showed.
        std::size_t after = from;
        while (after < done.size() && done[after].at <= at) ++after;
        std::size_t boxes_after = boxes_from;
        while (boxes_after < rt.message_boxes().size() &&
               rt.message_boxes()[boxes_after].time < at) {
            ++boxes_after;
        }
        ++cuts;
        for (std::string& p : problems_after_cut(test, cut, after, boxes_after, at)) {
            problems.push_back(std::move(p));
        }
        // After the program's end a new program runs the test again.
        if (problems.empty() && !rt.exited()) continue;
        if (!problems.empty()) {
            std::string line = "+" + std::to_string(moment) + " ms, in the pause of " +
                               std::to_string(pause.ms) + " ms from +" +
                               std::to_string(pause.time) + ":";
            for (const std::string& p : problems) line += "\n      " + p;
            failures.push_back(line);
        }
        boot(test);
    }
    if (!failures.empty()) {
        std::string report;
        for (const std::string& f : failures) report += "\n  " + f;
        ADD_FAILURE() << test.name << " cut by " << cut_name(cut)
                      << " in a pause: " << failures.size() << " of " << cuts
                      << " cuts fail:" << report;
    }
    RecordProperty("pause_kinds", static_cast<int>(kinds.size()));
    RecordProperty("failing", static_cast<int>(failures.size()));
}

INSTANTIATE_TEST_SUITE_P(EveryTest, CutInEveryPause, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<PauseCase>& param) {
                             return std::string(param.param.test->name) + "_" +
                                    cut_name(param.param.cut);
                         });

}  // namespace
}  // namespace testctl_test
