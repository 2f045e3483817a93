// The scenario player's steps that feed hostile traffic and drive the panels: value words that
// are no finite number, repeated words, the mouse over a panel, the sequence settings, and
// answers that a board already sent arriving after its stop.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "link/link_codes.h"
#include "link/link_word.h"
#include "sim/boards/test_set.h"
#include "sim/scenario/player.h"
#include "sim/scenario/script.h"
#include "tests/support/board_link.h"
#include "tests/support/test_runtime.h"

namespace {

struct Played {
    std::string error;
    std::vector<std::string> lines;  // without the time column

    // Matches a whole line, so a text that is only part of a longer line does not count.
    bool has(const std::string& line) const {
        for (const std::string& l : lines) {
            if (l == line) return true;
        }
        return false;
    }
};

// Parses and plays a script, and leaves the error of either stage in one field. A script that does
// not parse is not played and gives no lines; one that fails while playing keeps the lines written
// up to then.
Played play(const std::string& script) {
    std::vector<scenario::Step> steps;
    Played p;
    p.error = scenario::parse_script(script, steps);
    if (!p.error.empty()) return p;
    std::ostringstream out;
    p.error = scenario::play(steps, out);
    std::istringstream in(out.str());
    // Drops the eight characters of the time column. Each line must be at least that long, as
    // substr throws when its start lies past the end.
    for (std::string line; std::getline(in, line);) p.lines.push_back(line.substr(8));
    return p;
}

TEST(ScenarioPlayer, ABoardStepSendsNonFiniteWordsRawPatternsAndRepeats) {
    // The voltage board's ignored marker keeps the program quiet with these values.
    const Played p =
        play("start\nwait 300\nboard volt nan,inf,-inf,-0,1e-45,0x7f800001,0x7FC00000,2.5*3\n");
    ASSERT_EQ(p.error, "");
    for (const char* word :
         {"NaN", "Inf", "-Inf", "-0", "1.401298E-45", "NaN(0x7F800001)", "2.5 *3"}) {
        EXPECT_TRUE(p.has(std::string("recv COM2 ") + word)) << word;
    }
    // Two of the sent words print as plain NaN: nan itself and 0x7FC00000, which is the same
    // pattern. 0x7f800001 is a different NaN and prints with its bits.
    EXPECT_EQ(std::count(p.lines.begin(), p.lines.end(), "recv COM2 NaN"), 2);
}

TEST(ScenarioPlayer, BadStepsNameTheirLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    // The repeat count is bounded on both sides: 0 and 100001 both fail.
    const Case cases[] = {
        {"start\nboard cur 1*0\n", "line 2: bad repeat count in '1*0'"},
        {"start\nboard cur 1*100001\n", "line 2: bad repeat count in '1*100001'"},
        {"start\nboard cur nanx\n", "line 2: 'nanx' is no number and no code that board sends"},
        {"start\nhover Frame99\n", "line 2: no control 'Frame99'"},
        {"sequence pt_ready=volt\n", "line 1: bad sequence setting 'pt_ready=volt'"},
        {"start\nsequence pt_ready=cur\n", "line 2: the set is chosen before start"},
        {"fault value:CUR_MARK_DC_CURRENT\n",
         "line 1: bad value in fault 'value:CUR_MARK_DC_CURRENT'"},
    };
    for (const Case& c : cases) EXPECT_EQ(play(c.script).error, c.error) << c.script;
}

TEST(ScenarioPlayer, TheMouseOverAPtPanelEnablesItsStartButton) {
    const Played p = play(
        "start\nwait 300\nset SSTab1 5\ndump Command21 Command23\nhover Frame7\n"
        "dump Command21 Command23\nhover Frame8\ndump Command21 Command23\n");
    ASSERT_EQ(p.error, "");
    // Three dumps of two controls each make up the last six lines, which holds as long as a
    // successful hover prints nothing.
    const std::vector<std::string> dumps(p.lines.end() - 6, p.lines.end());
    std::vector<std::string> enabled;
    // Cuts each line down to name and state: nine characters of name from position 5, then the
    // digit after "enabled=". Command211 therefore means Command21 with enabled=1.
    for (const std::string& d : dumps)
        enabled.push_back(d.substr(5, 9) + d.substr(d.find("enabled=") + 8, 1));
    // Hovering over one panel also turns the other's button off: first neither is enabled, then
    // Command21 alone, then Command23 alone.
    EXPECT_EQ(enabled, (std::vector<std::string>{"Command210", "Command230", "Command211",
                                                 "Command230", "Command210", "Command231"}));
}

TEST(ScenarioPlayer, APanelOnAHiddenPageRefusesTheMouse) {
    const Played p = play("start\nwait 300\nset SSTab1 3\nhover Frame7\n");
    ASSERT_EQ(p.error, "");
    // A refusal is an outcome among the printed lines, not a script error, so the run still ends
    // with an empty error.
    EXPECT_TRUE(p.has("refused hover Frame7"));
}

TEST(ScenarioPlayer, TheCurrentBoardCanReportThePtRatioReady) {
    // The sequence step stands before start because it is refused afterwards.
    const Played p = play(
        "dut pt ratio=100\nsequence pt_ready=cur\nstart\nwait 300\nset SSTab1 5\nhover Frame7\n"
        "click Command21\nwait 8000\n");
    ASSERT_EQ(p.error, "");
    EXPECT_TRUE(p.has("recv COM4 CUR_PT_READY"));
    // The setting moves the report to the current board; it does not add a second one.
    EXPECT_FALSE(p.has("recv COM3 WAVE_PT_READY"));
}

TEST(ScenarioPlayer, AnAnswerAlreadyOnTheLineArrivesAfterTheBoardsStop) {
    // The current board answers a polarity start 800 ms later; a stop order 100 ms after the
    // start does not take the answer back: the in-process line carries what a board has sent.
    test_support::TestRuntime rt;
    test_support::ScopedRuntime scoped(rt);
    sim::TestSet set;
    test_support::BoardLink link(rt, set);
    std::vector<std::pair<float, platform::Millis>> heard;
    link.on_board_word = [&](zlink::Board, float word, platform::Millis at) {
        heard.push_back({word, at});
    };
    // Port 4 is the current board's line, the COM4 of the script tests.
    auto line = rt.port(4).open(platform::SerialSettings{});
    const auto send = [&](float word) {
        const auto bytes = zlink::encode_word(word);
        line->write(bytes);
    };
    send(zlink::CUR_START_POLARITY);
    rt.advance(100);
    send(zlink::CUR_STOP_PT);
    rt.advance(2000);
    // One word in 2100 ms: the answer due at 0 + 800 arrives although the stop went out at 100,
    // and the stop brings no answer of its own.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].first, zlink::CUR_POLARITY_NONE);
    EXPECT_EQ(heard[0].second, 800);
}

}  // namespace
