// A stopped test stays stopped. Every CT and PT test is run once against the simulated set to
// learn when its boards speak; then it is run again and again on the same window and cut short
// just before each of those moments (so that what the boards had already sent arrives after the
// cut): by its stop button, by F3, by a stop that waits behind board words not yet handled, by
// each board's alarms, by a stray identity reply, by an alarm queued behind board words not yet
// handled, by the program's own end. See stop_table.h for what every cut must leave.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/testctl/stop_table.h"

namespace testctl_test {
namespace {

using platform::Millis;
using test_support::SetTest;

struct CutCase {
    const SetTest* test;
    Cut cut;
};

std::vector<CutCase> all_cases() {
    std::vector<CutCase> cases;
    for (const SetTest& test : test_support::set_tests()) {
        for (Cut cut :
             {Cut::StopButton, Cut::StopKey, Cut::StopBehindBoardWords, Cut::WaveOverload,
              Cut::WaveOverheat, Cut::WaveWiring, Cut::CurLowInductance, Cut::CurZero,
              Cut::IdentityReply, Cut::AlarmBehindBoardWords, Cut::EndRequest, Cut::WindowClose}) {
            // A test without a stop button is stopped by F3 alone.
            if (cut == Cut::StopButton && test.stop == nullptr) continue;
            cases.push_back({&test, cut});
        }
    }
    return cases;
}

// The moments to cut at: before each code a board sends, before the first value word after it,
// and before the middle one of a longer run of value words (a curve's points); each kind of
// moment (what comes then, after which code) once, at its first time: a step the run repeats
// (the ratio stage's regulation) is cut at its first round.
std::set<Millis> moments_of(const std::vector<StopTable::BoardWord>& words) {
    std::set<Millis> moments;
    std::set<std::pair<std::string, std::string>> kinds;
    const auto add = [&](const std::string& what, const std::string& after, Millis at) {
        if (kinds.insert({what, after}).second) moments.insert(at);
    };
    std::string last_code = "start";
    std::size_t run_from = 0;
    for (std::size_t i = 0; i <= words.size(); ++i) {
        const bool code =
            i < words.size() &&
            zlink::find_code(words[i].board, zlink::Direction::FromBoard, words[i].word) != nullptr;
        if (i < words.size() && !code) continue;
        // words[run_from, i) are value words
        if (i > run_from) {
            add("value", last_code, words[run_from].at);
            add("middle value", last_code, words[(run_from + i) / 2].at);
        }
        if (i < words.size()) {
            const std::string name = word_name(words[i].board, words[i].word);
            add(name, last_code, words[i].at);
            last_code = name;
        }
        run_from = i + 1;
    }
    return moments;
}

// The moments at which a board is in the middle of one of its messages: after a code with a
// fixed number of value words, before the last of them. The board itself puts nothing between a
// code and its values, so no word of that board is made to come there.
std::map<Millis, std::set<zlink::Board>> inside_messages(
    const std::vector<StopTable::BoardWord>& words) {
    std::map<Millis, std::set<zlink::Board>> inside;
    std::map<zlink::Board, int> values_to_come;
    for (const StopTable::BoardWord& w : words) {
        const zlink::CodeInfo* code =
            zlink::find_code(w.board, zlink::Direction::FromBoard, w.word);
        int& left = values_to_come[w.board];
        if (code == nullptr && left > 0) {
            inside[w.at].insert(w.board);
            --left;
        } else if (code != nullptr) {
            left = std::max(code->follows, 0);
        }
    }
    return inside;
}

void PrintTo(const CutCase& c, std::ostream* out) {
    *out << c.test->name << " cut by " << cut_name(c.cut);
}

class CutAtEveryWord : public StopTable, public ::testing::WithParamInterface<CutCase> {
  protected:
    // The cut, given just before the board words of that moment arrive.
    void cut_now(const SetTest& test, Cut cut) {
        switch (cut) {
            case Cut::StopButton:
            case Cut::StopKey:
                test_support::stop_by_operator(*window, test, cut == Cut::StopKey);
                return;
            case Cut::StopBehindBoardWords:
                // The words of this moment come in while nothing is delivered; the operator's
                // stop comes after them, before any of them is handled.
                rt.sleep(1);
                operator_stop_at(rt.now_ms(), test);
                return;
            case Cut::AlarmBehindBoardWords: {
                // The words of this moment come in while nothing is delivered; the alarm comes
                // after them on its line, and is handled after them.
                rt.sleep(1);
                const auto words = board_words_of(cut);
                feed_words(com_number(words->first), words->second);
                return;
            }
            case Cut::EndRequest:
                end_request_at(rt.now_ms());
                return;
            case Cut::WindowClose:
                // No handler runs: the front end hands the close box's click to the window.
                window->user_close();
                return;
            default: {
                const auto words = board_words_of(cut);
                feed_words(com_number(words->first), words->second);
                return;
            }
        }
    }
};

TEST_P(CutAtEveryWord, EndsTheTestForGood) {
    const SetTest& test = *GetParam().test;
    const Cut cut = GetParam().cut;
    boot(test);
    const Reference ref = run_whole(test);
    ASSERT_FALSE(ref.board_words.empty()) << test.name;

    const std::set<Millis> moments = moments_of(ref.board_words);
    const auto inside = inside_messages(ref.board_words);
    const auto words = board_words_of(cut);
    std::vector<std::string> failures;
    int cuts = 0;
    for (Millis moment : moments) {
        if (const auto busy = inside.find(moment);
            words && busy != inside.end() && busy->second.contains(words->first)) {
            continue;
        }
        const Millis started = start_test(test);
        if (rt.now_ms() < started + moment - 1) rt.advance_to(started + moment - 1);
        std::vector<std::string> problems;
        if (auto differs = differs_from_reference(ref, started, rt.now_ms() + 1)) {
            problems.push_back(*differs);
        }
        if (test_support::runs_a_test(*window)) {
            ++cuts;
            const std::size_t from = done.size();
            const std::size_t boxes_from = rt.message_boxes().size();
            cut_now(test, cut);
            rt.advance(1);
            for (std::string& p : watchdogs_left_running()) problems.push_back(std::move(p));
            rt.advance(kAfterCut - 1);
            for (std::string& p : problems_after_cut(test, cut, from, boxes_from)) {
                problems.push_back(std::move(p));
            }
        } else {
            // The test ended before this moment: let its late words come, nothing to cut.
            rt.advance(kAfterCut);
        }
        // After the program's end a new program runs the test again.
        if (problems.empty() && !rt.exited()) continue;
        if (!problems.empty()) {
            std::string line = "+" + std::to_string(moment) + " ms, before";
            for (const BoardWord& w : ref.board_words) {
                if (w.at == moment) line += " " + word_name(w.board, w.word);
            }
            line += ":";
            for (const std::string& p : problems) line += "\n      " + p;
            failures.push_back(line);
        }
        // A window left in a wrong state would only repeat the fault: start afresh.
        boot(test);
    }

    // After all those cuts the test runs from its start to its end as it did the first time.
    expect_runs_as_first(ref, test, "the run after the cuts");

    if (!failures.empty()) {
        std::string report;
        for (const std::string& f : failures) report += "\n  " + f;
        ADD_FAILURE() << test.name << " cut by " << cut_name(cut) << ": " << failures.size()
                      << " of " << cuts << " cuts fail:" << report;
    }
    // Most moments of every test come while it runs.
    EXPECT_GT(cuts, static_cast<int>(moments.size()) / 2) << test.name;
    RecordProperty("moments", static_cast<int>(moments.size()));
    RecordProperty("cuts", cuts);
    RecordProperty("failing", static_cast<int>(failures.size()));
}

INSTANTIATE_TEST_SUITE_P(EveryTest, CutAtEveryWord, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<CutCase>& param) {
                             return std::string(param.param.test->name) + "_" +
                                    cut_name(param.param.cut);
                         });

}  // namespace
}  // namespace testctl_test
