// A stopped test stays stopped. Every CT and PT test is run once against the simulated set to
// learn the words its boards send; then, for each of those words, the test is run again and
// stopped while that word is on the line, so that it (and whatever else the boards had already
// sent) arrives after the stop. After the stop the program may send only stop words, writes no
// output word but the idle one, shows at most one end message and comes back to the idle look.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/hot_keys.h"
#include "link/link_codes.h"
#include "tests/link/board_words_fixture.h"
#include "tests/support/case_name.h"

namespace testctl_test {
namespace {

using namespace zlink;

struct BoardWord {
    Board board;
    float word;
    platform::Millis at;
};

struct TestCase {
    const char* name;
    sim::DeviceUnderTest::Type dut;
    int page;
    std::function<void(app::Form1&)> start;
    std::function<void(app::Form1&)> stop;
    bool (*runs)(const app::Form1&);
};

void PrintTo(const TestCase& test, std::ostream* out) {
    *out << test.name;
}

// The only words a stop may send: the boards' stop orders and the end of the polarity pulse.
const std::set<float> kStopWords = {
    WAVE_TEST_END,        WAVE_STOP_EXCITATION, CUR_STOP_EXCITATION, WAVE_OUTPUT_OFF,
    CUR_STOP_RATIO_STAGE, WAVE_STOP_BURDEN,     CUR_STOP_BURDEN,     WAVE_STOP_PT,
    CUR_STOP_PT,          VOLT_END_POLARITY,
};

constexpr vb::Color kIdleTeal = vb::RGB(0, 125, 141);
constexpr platform::Millis kLongestRun = 240000;
constexpr platform::Millis kAfterStop = 8000;

std::string word_name(float word) {
    if (const CodeInfo* code = find_code(word)) return std::string(code->name);
    std::ostringstream out;
    out << word;
    return out.str();
}

bool any_test_runs(const app::Form1& f) {
    for (std::int16_t flag :
         {f.ratio_running, f.excitation_running, f.rct_running, f.demag_running, f.burden_running,
          f.polarity_running, f.pt_polarity_running, f.pt_ratio_running, f.pt_excitation_running,
          f.auto_running, f.fast_ratio_phase, f.excitation_start_pending, f.burden_start_pending,
          f.pt_start_pending}) {
        if (flag != 0) return true;
    }
    return false;
}

void press_f3(app::Form1& f) {
    int key = app::hot_keys::kKeyF3;
    f.Form_KeyUp(key, 0);
}

const TestCase kTests[] = {
    {"CT excitation", sim::DeviceUnderTest::Type::Ct, 1, [](app::Form1& f) { f.Command4_Click(); },
     [](app::Form1& f) { f.Command5_Click(); }, any_test_runs},
    {"CT winding resistance", sim::DeviceUnderTest::Type::Ct, 3,
     [](app::Form1& f) { f.Command10_Click(); }, [](app::Form1& f) { f.Command14_Click(); },
     any_test_runs},
    {"CT demagnetisation", sim::DeviceUnderTest::Type::Ct, 3,
     [](app::Form1& f) { f.Command15_Click(); }, [](app::Form1& f) { f.Command16_Click(); },
     any_test_runs},
    {"CT ratio", sim::DeviceUnderTest::Type::Ct, 2, [](app::Form1& f) { f.Command12_Click(); },
     [](app::Form1& f) { f.Command13_Click(); }, any_test_runs},
    {"CT burden", sim::DeviceUnderTest::Type::Ct, 3, [](app::Form1& f) { f.Command17_Click(); },
     [](app::Form1& f) { f.Command18_Click(); }, any_test_runs},
    {"CT polarity", sim::DeviceUnderTest::Type::Ct, 3, [](app::Form1& f) { f.Command9_Click(); },
     press_f3, any_test_runs},
    {"CT fast ratio", sim::DeviceUnderTest::Type::Ct, 4,
     [](app::Form1& f) {
         f.fast_ratio_pending = 1;
         f.Check2.set_Value(0);
         f.Check3.set_Value(0);
         f.Check1.set_Value(0);
         f.Command19_Click();
     },
     [](app::Form1& f) { f.Command20_Click(); }, any_test_runs},
    {"CT automatic: polarity, ratio, winding resistance", sim::DeviceUnderTest::Type::Ct, 4,
     [](app::Form1& f) {
         f.fast_ratio_pending = 0;
         f.fast_polarity = 0;
         f.Check2.set_Value(1);
         f.Check3.set_Value(1);
         f.Check1.set_Value(1);
         f.Command19_Click();
     },
     [](app::Form1& f) { f.Command20_Click(); }, any_test_runs},
    {"PT polarity and ratio", sim::DeviceUnderTest::Type::Pt, 5,
     [](app::Form1& f) { f.Command21_Click(); }, [](app::Form1& f) { f.Command24_Click(); },
     any_test_runs},
    {"PT excitation", sim::DeviceUnderTest::Type::Pt, 5, [](app::Form1& f) { f.Command23_Click(); },
     [](app::Form1& f) { f.Command24_Click(); }, any_test_runs},
};

class StopInFlight : public link_test::BoardWordsTest {
  protected:
    app::Form1& start_test(const TestCase& test) {
        sim::TestSetConfig config;
        config.dut.type = test.dut;
        app::Form1& f = start_on(config);
        f.SSTab1.set_Tab(test.page);
        heard.clear();
        started_at = rt.now_ms();
        // Times are kept from the test's start: each run starts on a later clock.
        board_link->on_board_word = [this](Board speaker, float word, platform::Millis at) {
            heard.push_back({speaker, word, at - started_at});
        };
        test.start(f);
        return f;
    }

    // The words the boards send in a whole run of the test, in the order they arrive, with
    // their times from the start.
    std::vector<BoardWord> words_of_whole_run(const TestCase& test) {
        app::Form1& f = start_test(test);
        const platform::Millis until = rt.now_ms() + kLongestRun;
        while (test.runs(f) && rt.now_ms() < until) rt.advance(100);
        EXPECT_FALSE(test.runs(f)) << test.name << " did not end by itself";
        std::vector<BoardWord> words = heard;
        std::stable_sort(words.begin(), words.end(),
                         [](const BoardWord& a, const BoardWord& b) { return a.at < b.at; });
        return words;
    }

    std::vector<BoardWord> heard;
    platform::Millis started_at = 0;
};

// One instance per test; each runs the whole table of that test's word positions.
class StopInFlightOf : public StopInFlight, public ::testing::WithParamInterface<TestCase> {};

TEST_P(StopInFlightOf, TheTestStoppedWhileEachOfItsWordsIsOnTheLine) {
    const TestCase& test = GetParam();
    const std::vector<BoardWord> run = words_of_whole_run(test);
    ASSERT_FALSE(run.empty()) << test.name;
    int stops = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const BoardWord& in_flight = run[i];
        const std::string where = std::string(test.name) + ", stopped with word " +
                                  std::to_string(i) + " (" + word_name(in_flight.word) +
                                  ") on the line";
        app::Form1& f = start_test(test);
        // Up to the moment before the word arrives; a handler's pauses may already have carried
        // the clock past it, and then it waits in the port's buffer.
        const platform::Millis arrives = started_at + in_flight.at;
        if (rt.now_ms() < arrives - 1) rt.advance_to(arrives - 1);
        if (!test.runs(f)) continue;  // the test ended before this word: nothing to stop
        forget_what_was_done();
        test.stop(f);
        rt.advance(kAfterStop);
        ++stops;
        for (int com : {2, 3, 4}) {
            for (const test_support::WrittenWord& w : rt.port(com).written_words()) {
                EXPECT_TRUE(kStopWords.contains(w.value))
                    << where << ": COM" << com << " got " << word_name(w.value);
            }
        }
        for (std::uint32_t level : new_levels()) {
            EXPECT_EQ(level, 0xFFu) << where << ": output word after the stop";
        }
        int end_messages = 0;
        for (const test_support::MessageBoxRecord& box : new_boxes()) {
            if (box.title == "停止输出") ++end_messages;
        }
        EXPECT_LE(end_messages, 1) << where;
        EXPECT_FALSE(any_test_runs(f)) << where;
        EXPECT_EQ(f.StatusBar1.BackColor(), kIdleTeal) << where << ": idle look";
        EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "") << where;
        if (HasFailure()) return;  // one case's report is enough to read
    }
    // Most words of every test come while it runs.
    EXPECT_GT(stops, static_cast<int>(run.size()) / 2) << test.name;
    RecordProperty("words", static_cast<int>(run.size()));
    RecordProperty("stops", stops);
}

INSTANTIATE_TEST_SUITE_P(EveryTest, StopInFlightOf, ::testing::ValuesIn(kTests),
                         [](const auto& test) { return test_support::case_name(test.param.name); });

}  // namespace
}  // namespace testctl_test
