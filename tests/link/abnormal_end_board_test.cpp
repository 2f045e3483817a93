// How a test ends when something other than the operator ends it: every board alarm, at every
// step and whatever test runs or waits for its acknowledgement, writes the idle output word
// first, stops that test once (one end message, no verdict) and tells its own message; nothing
// after it drives the set, and no watchdog comes back to it. A stray identity reply and a failed
// reading end the test the same way.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "link/link_codes.h"
#include "testctl/output_word.h"
#include "tests/link/board_words_fixture.h"
#include "tests/support/program/set_tests.h"

namespace link_test {
namespace {

using namespace zlink;
using platform::MsgIcon;

// What may still go to a board once the test has ended: its stop orders and the end of a
// polarity pulse.
const std::set<float> kStopWords = {
    WAVE_TEST_END,        WAVE_STOP_EXCITATION, CUR_STOP_EXCITATION, WAVE_OUTPUT_OFF,
    CUR_STOP_RATIO_STAGE, WAVE_STOP_BURDEN,     CUR_STOP_BURDEN,     WAVE_STOP_PT,
    CUR_STOP_PT,          VOLT_END_POLARITY,
};

// Longer than every watchdog of the dialogue (the longest waits 12 s).
constexpr platform::Millis kLongAfter = 30000;

struct Alarm {
    Board board;
    float code;
    const char* text;
};

const Alarm kAlarms[] = {
    {Board::Wave, WAVE_ALARM_OVERLOAD, "过载！已停止输出。"},
    {Board::Wave, WAVE_ALARM_WIRING, "请检查接线！"},
    {Board::Cur, CUR_ALARM_LOW_INDUCTANCE, "负荷电感过低！已停止输出。"},
    {Board::Cur, CUR_ALARM_CURRENT_ZERO, "电流采集值为0，请重新上电！"},
};

class AbnormalEndTest : public BoardWordsTest {
  protected:
    app::Form1& start_test(const test_support::SetTest& test) {
        sim::TestSetConfig config;
        config.dut.type = test.dut;
        app::Form1& f = start_on(config);
        test_support::select(f, test);
        test_support::control(f, test.start).user_click();
        return f;
    }

    // After the end: the idle output word first and only, stop words only, one end message
    // without a verdict before the alarm's own, nothing left running or armed.
    void expect_ended(const app::Form1& f, const std::string& what, const char* last_text) {
        const std::vector<std::uint32_t> levels = new_levels();
        ASSERT_FALSE(levels.empty()) << what;
        for (std::uint32_t level : levels) EXPECT_EQ(level, 0xFFu) << what;
        for (int com : {2, 3, 4}) {
            for (const test_support::WrittenWord& w : rt.port(com).written_words()) {
                EXPECT_TRUE(kStopWords.contains(w.value))
                    << what << ": COM" << com << " got " << w.value;
            }
        }
        int end_messages = 0;
        for (const test_support::MessageBoxRecord& box : new_boxes()) {
            if (box.icon == MsgIcon::Information && box.title == "停止输出") ++end_messages;
            EXPECT_EQ(box.text.find("评估"), std::string::npos) << what << ": " << box.text;
        }
        EXPECT_EQ(end_messages, 1) << what;
        ASSERT_FALSE(new_boxes().empty()) << what;
        EXPECT_EQ(new_boxes().back().text, last_text) << what;
        EXPECT_FALSE(f.any_test_runs()) << what;
        EXPECT_EQ(f.polarity_running + f.ratio_start_pending, 0) << what;
        EXPECT_FALSE(f.Timer3.Enabled() || f.Timer4.Enabled() || f.Timer5.Enabled()) << what;
        EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "") << what;
    }
};

TEST_F(AbnormalEndTest, EveryAlarmStopsWhatRunsOrWaitsForItsAcknowledgementOnce) {
    for (const test_support::SetTest& test : test_support::set_tests()) {
        for (const Alarm& alarm : kAlarms) {
            const std::string what =
                std::string(test.name) + ", " + std::string(find_code(alarm.code)->name);
            app::Form1& f = start_test(test);
            // Right after the start request, before the board's acknowledgement (or answer).
            board_says(alarm.board, {alarm.code});
            rt.advance(kLongAfter);
            expect_ended(f, what, alarm.text);
            if (HasFailure()) return;  // one case's report is enough to read
        }
    }
}

TEST_F(AbnormalEndTest, AnAlarmWithNothingRunningOnlyTellsAfterTheIdleWord) {
    for (const Alarm& alarm : kAlarms) {
        app::Form1& f = start_on();
        board_says(alarm.board, {alarm.code});
        rt.advance(1000);
        const std::string what(find_code(alarm.code)->name);
        EXPECT_EQ(new_box_texts(), std::vector<std::string>{alarm.text}) << what;
        EXPECT_EQ(new_levels(), std::vector<std::uint32_t>{0xFFu}) << what;
        for (int com : {2, 3, 4}) EXPECT_TRUE(rt.port(com).written_words().empty()) << what;
        EXPECT_EQ(f.alarm_stop, 0) << what;
    }
}

TEST_F(AbnormalEndTest, AnAlarmKeptThroughTheNextStartsClearingOfTheInput) {
    // The alarm arrives while a handler pauses; the start that handler chains empties the
    // input: the alarm must still stop that start. The pause here is a bare one that does not
    // watch (a running test's link pause would already be cut by the alarm): the clearing of
    // the input is the last line that must keep it.
    app::Form1& f = start_on();
    f.SSTab1.set_Tab(3);
    sim::FaultScript script;
    sim::ScriptedAlarm say;
    say.code = WAVE_ALARM_OVERHEAT;
    say.delay_ms = 200;
    script.alarms.push_back(say);
    set->board(Board::Wave).set_faults(script);
    f.comsend(PORT_WAVE, WAVE_TEST_BEGIN);
    forget_what_was_done();
    rt.sleep(300);
    // The operator's click, through the event boundary: the output is not switched on while
    // the kept alarm waits, so the start is refused and only the alarm tells.
    EXPECT_TRUE(f.Command17.user_click());
    rt.advance(kLongAfter);
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"过热！已停止输出。"}));
    EXPECT_EQ(new_levels().back(), 0xFFu);
    EXPECT_FALSE(f.any_test_runs());
    for (const test_support::WrittenWord& w : rt.port(4).written_words()) {
        EXPECT_NE(w.value, CUR_SELECT_BURDEN) << "the burden measurement started";
    }
}

// A switch-on that the output path refuses (another program holds the board library's lock),
// whichever of a run's switch-ons it is, at the start's click or inside a board's handler (the
// PT test's, an automatic sequence's next item): the test ends with nothing driven after it, and
// the operator reads the busy output port's message alone, with no end of the test and no error
// number before it.
TEST_F(AbnormalEndTest, ARefusedSwitchOnIsToldAsTheBusyOutputPortAloneWhereverItComes) {
    constexpr platform::Millis kWholeRun = 300000;
    constexpr platform::EApiStatus kBusy = 0xFFFFF0FF;
    const auto switches_on = [](std::uint32_t level) {
        return level != testctl::OUTPUT_WORD_IDLE && level != testctl::OUTPUT_WORD_STARTUP;
    };
    const auto run = [&](const test_support::SetTest& test) -> app::Form1& {
        sim::TestSetConfig config;
        config.dut.type = test.dut;
        app::Form1& f = start_on(config);
        test_support::select(f, test);
        forget_what_was_done();
        test_support::control(f, test.start).user_click();
        rt.advance(kWholeRun);
        return f;
    };
    for (const test_support::SetTest& test : test_support::set_tests()) {
        run(test);
        const std::vector<std::uint32_t> whole = new_levels();
        const auto count = std::count_if(whole.begin(), whole.end(), switches_on);
        // The PT test switches on at its click (the pre-check) and again in the voltage board's
        // handler.
        if (std::string_view(test.name) == "pt_polarity_ratio") {
            EXPECT_GE(count, 2);
        }
        for (int refused = 1; refused <= count; ++refused) {
            const std::string what =
                std::string(test.name) + ", switch-on " + std::to_string(refused) + " refused";
            int seen = 0;
            std::optional<std::size_t> boxes_then;
            std::optional<std::size_t> levels_then;
            board.level_status = [&](std::uint32_t level) {
                if (!switches_on(level) || ++seen != refused) return platform::kEApiSuccess;
                boxes_then = rt.message_boxes().size();
                levels_then = output_levels().size();
                return kBusy;
            };
            app::Form1& f = run(test);
            board.level_status = nullptr;
            ASSERT_TRUE(boxes_then.has_value()) << what;
            std::vector<std::string> told;
            for (std::size_t i = *boxes_then; i < rt.message_boxes().size(); ++i) {
                told.push_back(rt.message_boxes()[i].text);
            }
            EXPECT_EQ(told, std::vector<std::string>{testctl::kOutputPathBusyText}) << what;
            const std::vector<std::uint32_t> levels = output_levels();
            for (std::size_t i = *levels_then; i < levels.size(); ++i) {
                EXPECT_EQ(levels[i], testctl::OUTPUT_WORD_IDLE) << what << ", word " << i;
            }
            EXPECT_FALSE(f.any_test_runs()) << what;
            if (HasFailure()) return;  // one case's report is enough to read
        }
    }
}

// An end that a board's words bring about, with what the window may have to be in first.
struct Ending {
    const char* name;
    void (*prepare)(app::Form1&);
    Board board;
    std::vector<float> words;
    std::vector<std::string> boxes;
};

void nothing_more(app::Form1&) {}

TEST_F(AbnormalEndTest, ARatioTestEndedAbnormallyTellsNoVerdict) {
    // The excitation curve had passed its evaluation; the ratio stage is cut off.
    const Ending endings[] = {
        {"wiring alarm",
         nothing_more,
         Board::Wave,
         {WAVE_ALARM_WIRING},
         {"变比测试结束！", "请检查接线！"}},
        {"overheat",
         nothing_more,
         Board::Wave,
         {WAVE_ALARM_OVERHEAT},
         {"变比测试结束！", "过热！已停止输出。"}},
        {"zero current",
         nothing_more,
         Board::Cur,
         {CUR_ALARM_CURRENT_ZERO},
         {"变比测试结束！", "电流采集值为0，请重新上电！"}},
        {"a sample past the last",
         [](app::Form1& f) { f.link_state.ratio.bbisndl_count = 11; },
         Board::Cur,
         {CUR_MARK_STEP_CURRENT, 1.0f},
         {"变比测试结束！", "测试出现异常！ 电流,错误码 9。"}},
        {"a stray identity reply",
         nothing_more,
         Board::Cur,
         {CUR_MODEL_REPLY, 3.0f},
         {"变比测试结束！"}},
    };
    for (const Ending& e : endings) {
        app::Form1& f = start_on();
        f.SSTab1.set_Tab(2);
        f.ratio_running = 1;
        f.link_state.ratio.stage = 2;
        f.expect_words_of(Step::RatioSteps);
        f.ct_results.excitation_verdict = 1;
        f.ct_results.ratio_awaited = true;  // as the ratio start left it
        f.TextBox73[11].set_Text("");
        e.prepare(f);
        board_says(e.board, e.words);
        rt.advance(1000);
        EXPECT_EQ(new_box_texts(), e.boxes) << e.name;
        EXPECT_EQ(f.ratio_running, 0) << e.name;
        EXPECT_EQ(f.TextBox73[11].Text(), "") << e.name;
        ASSERT_FALSE(new_levels().empty()) << e.name;
        EXPECT_EQ(new_levels().back(), 0xFFu) << e.name;
    }
}

TEST_F(AbnormalEndTest, AnAlarmEndsTheAutomaticSequenceWhereverItStands) {
    // Waiting for the polarity that follows the ratio stage, or in the ratio stage: the
    // sequence ends, its buttons and pages given back, with one end message.
    for (const bool ratio_done : {false, true}) {
        app::Form1& f = start_on();
        f.SSTab1.set_Tab(4);
        f.auto_running = f.auto_ratio = f.auto_polarity = 1;
        f.Command19.set_Enabled(false);
        f.Command20.set_Enabled(true);
        f.SSTab1.set_TabEnabled(0, false);
        if (ratio_done) {
            f.polarity_running = 1;
            f.expect_words_of(Step::Polarity);
        } else {
            f.ratio_running = 1;
            f.link_state.ratio.stage = 2;
            f.expect_words_of(Step::RatioSteps);
        }
        wave_says({WAVE_ALARM_OVERLOAD});
        rt.advance(kLongAfter);
        EXPECT_EQ(new_box_texts(),
                  (std::vector<std::string>{"自动单元测试结束！", "过载！已停止输出。"}))
            << ratio_done;
        EXPECT_EQ(f.auto_running + f.auto_polarity + f.auto_ratio + f.polarity_running, 0)
            << ratio_done;
        EXPECT_TRUE(f.Command19.Enabled()) << ratio_done;
        EXPECT_FALSE(f.Command20.Enabled()) << ratio_done;
        EXPECT_TRUE(f.SSTab1.TabEnabled(0)) << ratio_done;
    }
}

TEST_F(AbnormalEndTest, AStrayIdentityReplyEndsTheTestLikeAStop) {
    const Ending endings[] = {
        {"burden",
         [](app::Form1& f) {
             f.burden_running = 1;
             f.expect_words_of(Step::Burden);
         },
         Board::Cur,
         {CUR_MODEL_REPLY, 3.0f},
         {"负载阻抗测试结束！"}},
        {"PT ratio",
         [](app::Form1& f) {
             f.pt_ratio_running = 1;
             f.expect_words_of(Step::PtRatio);
         },
         Board::Cur,
         {CUR_MODEL_REPLY, 3.0f},
         {"PT变比极性测试结束！"}},
        {"nothing", nothing_more, Board::Cur, {CUR_MODEL_REPLY, 3.0f}, {}},
    };
    for (const Ending& e : endings) {
        app::Form1& f = start_on();
        e.prepare(f);
        board_says(e.board, e.words);
        rt.advance(1000);
        EXPECT_EQ(new_box_texts(), e.boxes) << e.name;
        EXPECT_FALSE(f.any_test_runs()) << e.name;
        ASSERT_FALSE(new_levels().empty()) << e.name;
        EXPECT_EQ(new_levels().front(), 0xFFu) << e.name;
    }
}

}  // namespace
}  // namespace link_test
