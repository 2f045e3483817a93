// Every CT and PT test under seeded hostile traffic from all three boards, during the run and
// after its stop: random words, another board's codes, codes out of turn, markers followed by
// values that are no finite number, long bursts. Whatever comes, the program does not crash;
// from the output word 0xFF that ends the test on, no other output word is written and no start,
// amplitude, measuring or selection word is sent; exactly one end message is shown, without a
// verdict when the test was cut short; the window comes back to its idle look, also once every
// watchdog would have fired; and the next run of the test, with the boards quiet again, starts
// and ends by itself.

#include "tests/fuzz/hostile_traffic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "link/link_codes.h"
#include "link/link_word.h"
#include "sim/boards/test_set.h"
#include "tests/support/board_link.h"
#include "tests/support/link_word_roles.h"
#include "tests/support/program/program_harness.h"
#include "tests/support/program/set_tests.h"

namespace {

using platform::Millis;
using zlink::Board;

constexpr int kSeedsPerTest = 4;
// Longer than every watchdog of the dialogue: one the stop left running fires meanwhile.
constexpr Millis kAfterStop = 30000;
constexpr Millis kLongestRun = 240000;

struct FuzzCase {
    const test_support::SetTest* test;
    std::uint32_t seed;
};

void PrintTo(const FuzzCase& c, std::ostream* out) {
    *out << c.test->name << " seed " << c.seed;
}

std::vector<FuzzCase> all_cases() {
    std::vector<FuzzCase> cases;
    const auto& tests = test_support::set_tests();
    for (std::uint32_t t = 0; t < tests.size(); ++t) {
        for (std::uint32_t s = 1; s <= kSeedsPerTest; ++s) {
            cases.push_back({&tests[t], t * 100 + s});
        }
    }
    return cases;
}

// What the program did, in the order it did it: output words and link words.
struct Event {
    enum class What { Output, Send } what;
    Millis time;
    Board board;
    float word;
    std::uint32_t level;
    bool test_runs = false;  // a test ran when the program did it
};

std::string describe(const Event& e) {
    std::ostringstream out;
    out << e.time << " ";
    if (e.what == Event::What::Output) {
        out << "out 0x" << std::hex << e.level;
    } else if (const zlink::CodeInfo* code =
                   zlink::find_code(e.board, zlink::Direction::ToBoard, e.word)) {
        out << "send " << code->name;
    } else {
        out << "send COM" << zlink::com_number(e.board) << " " << e.word;
    }
    return out.str();
}

// After a test ended only its stop orders and the boards' own relays may still go out: a word
// that starts, drives, measures or selects, or a value word (a parameter of one), may not.
bool may_follow_the_stop(const Event& e) {
    return test_support::role_of(e.board, e.word) != test_support::LinkWordRole::Drives;
}

// The figures of the run: seeds, words sent by the hostile boards, time taken; printed at the
// end of the test program.
struct Totals {
    int seeds = 0;
    std::size_t words = 0;
    std::chrono::milliseconds took{0};
};
Totals totals;

class PrintTotals : public ::testing::Environment {
  public:
    void TearDown() override {
        std::cout << "fuzz: " << totals.seeds << " seeds, " << totals.words << " hostile words, "
                  << totals.took.count() << " ms\n";
    }
};
const auto* const kPrintTotals = ::testing::AddGlobalTestEnvironment(new PrintTotals);

class HostileTraffic : public test_support::ProgramHarness,
                       public ::testing::WithParamInterface<FuzzCase> {
  protected:
    void TearDown() override {
        form.reset();
        link.reset();
    }

    bool any_test_runs() const { return test_support::runs_a_test(*form); }

    std::unique_ptr<sim::TestSet> set;
    std::unique_ptr<test_support::BoardLink> link;
    std::vector<Event> events;
};

TEST_P(HostileTraffic, AStoppedTestStaysStopped) {
    const test_support::SetTest& t = *GetParam().test;
    const std::uint32_t seed = GetParam().seed;
    const auto began = std::chrono::steady_clock::now();
    std::mt19937 random(seed);

    sim::TestSetConfig config;
    config.dut.type = t.dut;
    set = std::make_unique<sim::TestSet>(config);
    link = std::make_unique<test_support::BoardLink>(rt, *set);
    link->on_program_word = [this](Board b, float w, Millis at) {
        events.push_back({Event::What::Send, at, b, w, 0, any_test_runs()});
    };
    board.on_level = [this](std::uint32_t level) {
        events.push_back(
            {Event::What::Output, rt.now_ms(), Board::Wave, 0.0f, level, any_test_runs()});
    };
    start();
    rt.advance(300);

    test_support::select(*form, t);

    // The operator stops the test by its button, by F3, or not at all (a board alarm, the
    // test's own end or the final clean-up ends it).
    const int how = std::uniform_int_distribution<int>(0, 2)(random);
    fuzz::TrafficPlan plan;
    plan.from = rt.now_ms();
    plan.stop_at = plan.from + std::uniform_int_distribution<Millis>(500, 14000)(random);
    plan.until = plan.stop_at + 6000;  // the bursts end; the clock goes on to kAfterStop
    plan.alarms = std::uniform_int_distribution<int>(0, 3)(random) == 0;
    std::size_t words = 0;
    const std::vector<fuzz::Burst> bursts = fuzz::hostile_traffic(random, plan);
    for (const fuzz::Burst& b : bursts) {
        std::vector<std::uint8_t> bytes;
        for (float w : b.words) {
            const auto encoded = zlink::encode_word(w);
            bytes.insert(bytes.end(), encoded.begin(), encoded.end());
        }
        rt.port(zlink::com_number(b.board)).arrive_at(b.at, std::move(bytes));
        words += b.words.size();
    }

    const std::size_t boxes_before = rt.message_boxes().size();
    const std::size_t started_at = events.size();
    test_support::control(*form, t.start).user_click();
    rt.advance_to(plan.stop_at);
    if (how < 2) test_support::stop_by_operator(*form, t, how == 1);
    rt.advance_to(std::max(plan.until + 2000, plan.stop_at + kAfterStop));
    if (how == 2 && any_test_runs()) {
        test_support::stop_by_operator(*form, t, false);
        rt.advance(kAfterStop);
    }

    const std::string where = std::string(t.name) + " seed " + std::to_string(seed);
    // Where the test ended: at the output word 0xFF its stop wrote before its end message (not
    // simply the first 0xFF: a board's identity reply writes it too, by its own rule, while the
    // test goes on); without an end message, at the first thing the program did once the test
    // no longer ran. From there on only the idle output word and stop orders may follow.
    std::optional<Millis> end_box;
    for (std::size_t i = boxes_before; i < rt.message_boxes().size() && !end_box; ++i) {
        const auto& box = rt.message_boxes()[i];
        if (box.title == "停止输出" && box.icon == platform::MsgIcon::Information) {
            end_box = box.time;
        }
    }
    std::size_t end = events.size();
    std::string ended = "its end";
    if (end_box) {
        for (std::size_t i = started_at; i < events.size() && events[i].time <= *end_box; ++i) {
            if (events[i].what == Event::What::Output && events[i].level == 0xFF) {
                end = i + 1;
                ended = describe(events[i]);
            }
        }
        EXPECT_NE(ended, "its end") << where << ": no 0xFF before the end message";
    } else {
        end = started_at;
        while (end < events.size() && !events[end].test_runs) ++end;
        while (end < events.size() && events[end].test_runs) ++end;
    }
    // The set is left with its relays idle.
    const auto last_output = std::find_if(events.rbegin(), events.rend(), [](const Event& e) {
        return e.what == Event::What::Output;
    });
    ASSERT_TRUE(last_output != events.rend()) << where;
    EXPECT_EQ(last_output->level, 0xFFu) << where;
    for (std::size_t i = end; i < events.size(); ++i) {
        const Event& e = events[i];
        const bool sound = e.what == Event::What::Output ? e.level == 0xFF : may_follow_the_stop(e);
        if (sound) continue;
        // What the program did since shortly before the end, and the hostile words that came
        // meanwhile, to replay the case by hand.
        std::string story;
        for (std::size_t k = end > started_at + 8 ? end - 8 : started_at; k <= i; ++k) {
            story += "\n  " + describe(events[k]);
        }
        for (const fuzz::Burst& b : bursts) {
            if (b.at < events[end].time - 3000 || b.at > e.time) continue;
            story += "\n  burst at " + std::to_string(b.at) + " from COM" +
                     std::to_string(zlink::com_number(b.board)) + ":";
            for (std::size_t k = 0; k < b.words.size() && k < 12; ++k) {
                const zlink::CodeInfo* code = zlink::find_code(b.words[k]);
                story += " " + (code ? std::string(code->name) : std::to_string(b.words[k]));
            }
        }
        ADD_FAILURE() << where << ": after the test ended (" << ended << "): " << describe(e)
                      << story;
        break;
    }

    // One end message; none with a verdict once the test was cut short (an alarm, a failed
    // reading, an error path: a critical message before the end).
    int end_messages = 0;
    bool abnormal = false;
    std::string texts;
    for (std::size_t i = boxes_before; i < rt.message_boxes().size(); ++i) {
        const auto& box = rt.message_boxes()[i];
        if (i < boxes_before + 12) texts += " \"" + box.text + "\"";
        if (box.icon == platform::MsgIcon::Critical) abnormal = true;
        if (box.title != "停止输出" || box.icon != platform::MsgIcon::Information) continue;
        ++end_messages;
        const bool verdict = box.text.find("评估通过") != std::string::npos ||
                             box.text.find("评估失败") != std::string::npos;
        EXPECT_FALSE(abnormal && verdict) << where << ": a verdict after an abnormal end:" << texts;
    }
    EXPECT_EQ(end_messages, 1) << where << ": boxes" << texts;

    for (const std::string& d : test_support::differences_from_idle(*form, t)) {
        ADD_FAILURE() << where << ": not idle: " << d;
    }

    // The next run of the test, with the boards quiet again, starts and ends by itself.
    const std::size_t next_boxes = rt.message_boxes().size();
    test_support::control(*form, t.start).user_click();
    const Millis next_until = rt.now_ms() + kLongestRun;
    while (any_test_runs() && rt.now_ms() < next_until) rt.advance(100);
    rt.advance(kAfterStop);
    EXPECT_FALSE(any_test_runs()) << where << ": the next run did not end by itself";
    int next_end_messages = 0;
    std::string next_texts;
    for (std::size_t i = next_boxes; i < rt.message_boxes().size(); ++i) {
        const auto& box = rt.message_boxes()[i];
        next_texts += " \"" + box.text + "\"";
        if (box.title == "停止输出" && box.icon == platform::MsgIcon::Information) {
            ++next_end_messages;
        }
        EXPECT_NE(box.icon, platform::MsgIcon::Critical)
            << where << ": the next run:" << next_texts;
    }
    EXPECT_EQ(next_end_messages, 1) << where << ": the next run:" << next_texts;
    for (const std::string& d : test_support::differences_from_idle(*form, t)) {
        ADD_FAILURE() << where << ": after the next run, not idle: " << d;
    }

    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - began);
    std::cout << "fuzz " << where << ": " << bursts.size() << " bursts, " << words
              << " words, stop "
              << (how == 0   ? "button"
                  : how == 1 ? "F3"
                             : "none")
              << ", " << took.count() << " ms\n";
    ++totals.seeds;
    totals.words += words;
    totals.took += took;
    RecordProperty("words", static_cast<int>(words));
    RecordProperty("ms", static_cast<int>(took.count()));
}

INSTANTIATE_TEST_SUITE_P(EveryTest, HostileTraffic, ::testing::ValuesIn(all_cases()),
                         [](const ::testing::TestParamInfo<FuzzCase>& param) {
                             return std::string(param.param.test->name) + "_seed" +
                                    std::to_string(param.param.seed);
                         });

}  // namespace
