// A board's alarm comes while the output is being switched on (every switch-on of every CT and
// PT test of the set, the start's own and those inside a run, the fast ratio's hand-over to the
// sequence among them):
// - while the switch-on waits for the output path, which another writer holds (as the forced
//   end's last word does from its own thread): the look once the path is held sees the alarm,
//   and the output never goes on behind it;
// - while the board library writes the switch-on (its write may wait up to its own lock's
//   bound): the idle word follows at once, before anything else reaches the set.
// Either way the alarm then ends the test with its message, the window is idle, and the next
// run goes as the first. See stop_table.h for the fixture.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "testctl/output_word.h"
#include "tests/support/output_path_holder.h"
#include "tests/support/virtual_serial_port.h"
#include "tests/testctl/stop_table.h"

namespace testctl_test {
namespace {

using platform::Millis;
using test_support::SetTest;

class AlarmComesDuringASwitchOn : public StopTable {
  protected:
    // Where the alarm came: the first thing the program did and the first box shown from then
    // on, and when.
    struct Came {
        std::size_t from = 0;
        std::size_t boxes_from = 0;
        Millis at = 0;
    };

    // Puts the alarm of `cut` on its board's line now (come on the line, not yet taken in).
    Came bring_alarm(Cut cut) {
        const auto alarm = board_words_of(cut);
        Came came{done.size(), rt.message_boxes().size(), rt.now_ms()};
        rt.port(zlink::com_number(alarm->first)).hold(test_support::words_to_bytes(alarm->second));
        return came;
    }

    // After the alarm came during the switch-on `on`: the watchdogs once it is handled, then
    // what the cut must leave.
    std::vector<std::string> problems_after_alarm(const SetTest& test, Cut cut, const Came& came,
                                                  const Done& on) {
        rt.advance(1);
        std::vector<std::string> problems = watchdogs_left_running();
        rt.advance(kAfterCut);
        for (std::string& p : problems_after_cut(test, cut, came.from, came.boxes_from)) {
            problems.push_back(std::move(p));
        }
        if (on.at == 0) {
            // A start refused before anything of it ran tells only the alarm, as a start behind
            // a waiting alarm does.
            std::erase_if(problems,
                          [](const std::string& p) { return p.starts_with("0 end messages"); });
        }
        return problems;
    }
};

class AlarmDuringASwitchOn : public AlarmComesDuringASwitchOn,
                             public ::testing::WithParamInterface<const SetTest*> {};

std::string listed(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += "\n  " + p;
    return all;
}

TEST_P(AlarmDuringASwitchOn, WhileItWaitsForTheOutputPathNothingGoesOn) {
    const SetTest& test = *GetParam();
    boot(test);
    const Reference ref = run_whole(test);
    const auto record_program_word = board_link->on_program_word;

    int waited = 0;
    for (std::size_t k = 0; k < ref.done.size(); ++k) {
        const Done& on = ref.done[k];
        // A switch-on right behind another output word leaves no moment between the two.
        if (!switches_on(on) || (k > 0 && ref.done[k - 1].output)) continue;
        ++waited;
        const Cut cut = quiet_alarm(ref, on.at - 1, on.at + 1);
        SCOPED_TRACE(test.name + std::string(": the switch-on at +") + std::to_string(on.at) +
                     " ms, " + cut_name(cut) + " while it waits for the output path");

        // The other writer takes the path right after the last word the program sends before
        // the switch-on (before the start's click when the switch-on is the run's first deed),
        // and the alarm comes once the switch-on waits for the path.
        std::optional<test_support::OutputPathHolder> holder;
        std::optional<Came> came;
        const auto hold_the_path = [&] {
            holder.emplace(
                [this](platform::BoardLibrary& other) {
                    (void)testctl::write_output_word(testctl::IO_MODE_GPIO, {&other, &port},
                                                     testctl::OUTPUT_WORD_IDLE);
                },
                [&] { came = bring_alarm(cut); });
        };
        const auto words_before = static_cast<std::size_t>(
            std::count_if(ref.done.begin(), ref.done.begin() + static_cast<std::ptrdiff_t>(k),
                          [](const Done& d) { return !d.output; }));
        std::size_t words_sent = 0;
        board_link->on_program_word = [&](zlink::Board b, float w, Millis at) {
            record_program_word(b, w, at);
            if (++words_sent == words_before) hold_the_path();
        };
        const Millis start = rt.now_ms();
        if (words_before == 0) hold_the_path();
        start_test(test);
        rt.advance_to(start + on.at);
        holder.reset();
        board_link->on_program_word = record_program_word;

        ASSERT_TRUE(came.has_value()) << "the switch-on never waited for the output path";
        std::vector<std::string> problems = problems_after_alarm(test, cut, *came, on);
        EXPECT_TRUE(problems.empty()) << listed(problems);
        expect_runs_as_first(ref, test, "the run after the alarm");
    }
    if (waited == 0) SUCCEED() << test.name << " switches on only right behind another word";
}

TEST_P(AlarmDuringASwitchOn, WhileItIsWrittenTheIdleWordFollowsAtOnce) {
    const SetTest& test = *GetParam();
    boot(test);
    const Reference ref = run_whole(test);
    const auto record_level = board.on_level;

    int switch_ons = 0;
    for (const Done& on : ref.done) {
        if (!switches_on(on)) continue;
        const int nth = switch_ons++;
        const Cut cut = quiet_alarm(ref, on.at - 1, on.at + 1);
        SCOPED_TRACE(test.name + std::string(": the switch-on at +") + std::to_string(on.at) +
                     " ms, " + cut_name(cut) + " while it is written");

        // The board library's write of the switch-on brings the alarm before it returns. The
        // window as the switch-on left it and as the next output word finds it: nothing of the
        // handler may run with the output on behind the alarm.
        std::optional<Came> came;
        std::vector<std::string> at_switch_on;
        std::optional<std::vector<std::string>> at_next_word;
        int seen = 0;
        board.on_level = [&](std::uint32_t level) {
            record_level(level);
            if (came && !at_next_word) {
                at_next_word = test_support::differences_from_idle(*window, test);
            }
            if (switches_on(done.back()) && seen++ == nth) {
                came = bring_alarm(cut);
                at_switch_on = test_support::differences_from_idle(*window, test);
            }
        };
        start_test(test);
        rt.advance_to(started_at + on.at);
        board.on_level = record_level;

        ASSERT_TRUE(came.has_value()) << "the switch-on was not written";
        const std::size_t written = came->from - 1;
        std::vector<std::string> problems = problems_after_alarm(test, cut, *came, on);
        if (came->from >= done.size() || !done[came->from].output ||
            done[came->from].level != testctl::OUTPUT_WORD_IDLE ||
            done[came->from].at != done[written].at) {
            problems.insert(problems.begin(),
                            "not the idle word right behind the switch-on, but " +
                                (came->from < done.size() ? describe(done[came->from], started_at)
                                                          : std::string("nothing")));
        }
        if (at_next_word != at_switch_on) {
            problems.push_back("the handler went on with the output on: at the switch-on" +
                               listed(at_switch_on) + "\n  at the next output word" +
                               listed(at_next_word.value_or(std::vector<std::string>{})));
        }
        EXPECT_TRUE(problems.empty()) << listed(problems);
        expect_runs_as_first(ref, test, "the run after the alarm");
    }
}

// The switch-on is taken back, but the path refuses every idle word for a while (the board
// library's lock held elsewhere): the idle word is owed and tried again until it goes out,
// nothing but the idle word goes out meanwhile, and the tries end once it has gone out.
TEST_F(AlarmComesDuringASwitchOn, AnIdleWordRefusedBehindATakenBackSwitchOnIsTriedUntilItGoesOut) {
    const SetTest& test = test_support::set_test("ct_ratio");
    boot(test);
    const Reference ref = run_whole(test);
    const auto record_level = board.on_level;

    constexpr Millis kRefusedFor = 1000;
    std::optional<Came> came;
    struct Word {
        std::uint32_t level;
        bool taken;
        Millis at;
    };
    std::vector<Word> words;
    board.on_level = [&](std::uint32_t level) {
        record_level(level);
        if (!came && switches_on(done.back())) came = bring_alarm(Cut::WaveOverload);
    };
    board.level_status = [&](std::uint32_t level) {
        const bool taken =
            !came || level != testctl::OUTPUT_WORD_IDLE || rt.now_ms() >= came->at + kRefusedFor;
        if (came) words.push_back({level, taken, rt.now_ms()});
        return taken ? platform::kEApiSuccess : platform::EApiStatus{0xFFFFF0FF};
    };
    start_test(test);
    rt.advance(kRefusedFor + 2 * testctl::kIdleWordRetryMs);
    board.on_level = record_level;
    ASSERT_TRUE(came.has_value());

    std::vector<std::string> problems;
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front().level, 0xF0u);
    EXPECT_TRUE(words.front().taken);
    std::optional<Millis> idle_out;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].level != testctl::OUTPUT_WORD_IDLE) {
            problems.push_back("output word " + std::to_string(words[i].level) + " at +" +
                               std::to_string(words[i].at - came->at) + " ms");
        }
        if (words[i].taken && !idle_out) idle_out = words[i].at;
    }
    // Taken back at once, then the stop's own words, then the tries.
    EXPECT_GE(words.size(), 3u);
    if (words.size() > 1 &&
        (words[1].level != testctl::OUTPUT_WORD_IDLE || words[1].at != came->at)) {
        problems.push_back("the switch-on not taken back at once");
    }
    if (!idle_out) {
        problems.push_back("the idle word never went out");
    } else if (*idle_out > came->at + kRefusedFor + testctl::kIdleWordRetryMs) {
        problems.push_back("the idle word went out only at +" +
                           std::to_string(*idle_out - came->at) + " ms");
    }
    const std::size_t tried = words.size();
    for (std::string& p : problems_after_alarm(test, Cut::WaveOverload, *came, ref.done.front())) {
        problems.push_back(std::move(p));
    }
    board.level_status = nullptr;
    if (words.size() != tried) problems.push_back("still tried once the idle word had gone out");
    EXPECT_TRUE(problems.empty()) << listed(problems);
    expect_runs_as_first(ref, test, "the run after the alarm");
}

std::vector<const SetTest*> all_tests() {
    std::vector<const SetTest*> tests;
    for (const SetTest& test : test_support::set_tests()) tests.push_back(&test);
    return tests;
}

INSTANTIATE_TEST_SUITE_P(EveryTest, AlarmDuringASwitchOn, ::testing::ValuesIn(all_tests()),
                         [](const ::testing::TestParamInfo<const SetTest*>& param) {
                             return std::string(param.param->name);
                         });

}  // namespace
}  // namespace testctl_test
