// The stop commands: their words with the pauses between them, the idle output word after the
// last one, the flags they clear and their end messages.

#include <gtest/gtest.h>

#include <functional>

#include "link/link_codes.h"
#include "tests/support/program/program_harness.h"

namespace testctl_test {
namespace {

using namespace zlink;
using StopCommandTest = test_support::ProgramHarness;

// A word and its distance from the stop call. The two boards' lists share that zero, so equal
// times in both mean that the words went out after the same pause.
struct Timed {
    platform::Millis after;  // ms after the stop was called
    float word;
    bool operator==(const Timed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Timed& t) {
    return out << "{" << t.after << ", " << t.word << "}";
}

// One stop to try. set_up only raises the flags a running test would have, with no real start.
// Empty wave, cur or boxes lists are expectations too: nothing may be sent or shown.
struct Case {
    const char* name;
    std::function<void(app::Form1&)> set_up;
    // A plain member pointer is enough because the stops in this table are click handlers without
    // arguments.
    void (app::Form1::*stop)();
    std::vector<Timed> wave;
    std::vector<Timed> cur;
    std::vector<std::string> boxes;
};

TEST_F(StopCommandTest, WordsPausesIdleWordAndEndMessage) {
    // Read the two word lists of a row together. For the winding resistance the waveform board
    // gets its words at 100 and 200 ms and the current board its own at 300 ms, one pause of 100
    // ms before each.
    const Case cases[] = {
        {"winding resistance",
         [](app::Form1& f) { f.rct_running = 1; },
         &app::Form1::Command14_Click,
         {{100, WAVE_TEST_END}, {200, WAVE_STOP_EXCITATION}},
         {{300, CUR_STOP_EXCITATION}},
         {"直阻测试结束！"}},
        {"demagnetisation",
         [](app::Form1& f) { f.demag_running = 1; },
         &app::Form1::Command16_Click,
         {{100, WAVE_TEST_END}, {200, WAVE_STOP_EXCITATION}},
         {{300, CUR_STOP_EXCITATION}},
         {"退磁测试结束！"}},
        {"burden",
         [](app::Form1& f) { f.burden_running = f.burden_start_pending = 1; },
         &app::Form1::Command18_Click,
         {{200, WAVE_STOP_BURDEN}},
         {{200, CUR_STOP_BURDEN}},
         {"负载阻抗测试结束！"}},
        {"PT polarity-ratio",
         [](app::Form1& f) { f.pt_polarity_running = f.pt_ratio_running = 1; },
         &app::Form1::Command24_Click,
         {{100, WAVE_STOP_PT}},
         {{100, CUR_STOP_PT}},
         {"PT变比极性测试结束！"}},
        {"PT, nothing running", [](app::Form1&) {}, &app::Form1::Command24_Click, {}, {}, {}},
        {"fast ratio",
         [](app::Form1& f) { f.fast_ratio_phase = f.fast_ratio_pending = 1; },
         &app::Form1::Command20_Click,
         {{100, WAVE_OUTPUT_OFF}},
         {},
         {"快速变比测试结束！"}},
        {"automatic, ratio item",
         [](app::Form1& f) { f.auto_running = f.auto_ratio = f.ratio_running = 1; },
         &app::Form1::Command20_Click,
         {{100, WAVE_TEST_END}, {200, WAVE_TEST_END}, {300, WAVE_STOP_EXCITATION}},
         {{400, CUR_STOP_EXCITATION}},
         {"自动单元测试结束！"}},
        {"ratio stage",
         [](app::Form1& f) {
             f.ratio_running = 1;
             // Stage 2 selects the words of the ratio stage. The next row leaves the stage alone
             // and gets the excitation stop instead, with its current word at 300 ms rather than
             // 200.
             f.link_state.ratio.stage = 2;
         },
         &app::Form1::Command13_Click,
         {{100, WAVE_TEST_END}, {200, WAVE_OUTPUT_OFF}},
         {{200, CUR_STOP_RATIO_STAGE}},
         {"变比测试结束！"}},
        {"ratio, excitation part",
         [](app::Form1& f) { f.ratio_running = 1; },
         &app::Form1::Command13_Click,
         {{100, WAVE_TEST_END}, {200, WAVE_STOP_EXCITATION}},
         {{300, CUR_STOP_EXCITATION}},
         {"变比测试结束！"}},
        {"ratio after an alarm stopped the excitation",
         [](app::Form1& f) { f.ratio_running = f.alarm_stop = 1; },
         &app::Form1::Command13_Click,
         {{100, WAVE_TEST_END}},
         {},
         {"变比测试结束！"}},
        {"ratio whose start waits for its acknowledgement, after an alarm",
         [](app::Form1& f) {
             // An alarm alone drops the excitation stop, as the row above shows. With the start
             // still unacknowledged the stop words must go out in spite of alarm_stop.
             f.ratio_running = f.ratio_start_pending = f.alarm_stop = 1;
             f.excitation_started = f.excitation_start_pending = 1;
         },
         &app::Form1::Command13_Click,
         {{100, WAVE_TEST_END}, {200, WAVE_STOP_EXCITATION}},
         {{300, CUR_STOP_EXCITATION}},
         {"变比测试结束！"}},
        // Stopped, the sequence ends whatever item it stood at, and says so once.
        {"automatic, polarity to follow the ratio",
         [](app::Form1& f) {
             f.auto_running = f.auto_ratio = f.ratio_running = f.auto_polarity = 1;
             // Gives the words of the "ratio stage" row, each 100 ms later, behind one more
             // test-end word. The polarity still due is not started.
             f.link_state.ratio.stage = 2;
         },
         &app::Form1::Command20_Click,
         {{100, WAVE_TEST_END}, {200, WAVE_TEST_END}, {300, WAVE_OUTPUT_OFF}},
         {{300, CUR_STOP_RATIO_STAGE}},
         {"自动单元测试结束！"}},
        {"automatic, fast polarity alone",
         [](app::Form1& f) {
             // Its pulse went out and is not answered yet: the stop ends it first.
             f.auto_running = f.polarity_running = f.link_state.polarity_pulse_out = 1;
             f.auto_polarity = 2;
         },
         &app::Form1::Command20_Click,
         {{200, WAVE_TEST_END}},
         {},
         {"自动单元测试结束！"}},
    };
    for (const Case& c : cases) {
        // Drops the previous case's form so that none of its flags or texts reach the next case.
        form.reset();
        app::Form1& f = start();
        c.set_up(f);
        // Cleared, and the marks below taken, after set_up, so only what the stop itself does is
        // compared.
        for (int com : {3, 4}) rt.port(com).clear_written();
        const std::size_t boxes = rt.message_boxes().size();
        const std::size_t levels = output_levels().size();
        const platform::Millis t0 = rt.now_ms();
        (f.*c.stop)();
        const auto timed = [&](int com) {
            std::vector<Timed> out;
            for (const auto& w : words_sent(com)) out.push_back({w.time - t0, w.value});
            return out;
        };
        EXPECT_EQ(timed(3), c.wave) << c.name;
        EXPECT_EQ(timed(4), c.cur) << c.name;
        std::vector<std::string> texts;
        for (std::size_t i = boxes; i < rt.message_boxes().size(); ++i) {
            texts.push_back(rt.message_boxes()[i].text);
            // Checked for each new box. A case that expects none skips the loop and is held to
            // that by the comparison of the texts.
            EXPECT_EQ(rt.message_boxes()[i].title, "停止输出") << c.name;
            EXPECT_EQ(rt.message_boxes()[i].icon, platform::MsgIcon::Information) << c.name;
        }
        EXPECT_EQ(texts, c.boxes) << c.name;
        // Without a new level, the 0xFF found by the next check could be an old one. This holds
        // for the PT stop with nothing running too: it sends no word, yet it still writes the idle
        // output word.
        ASSERT_GT(output_levels().size(), levels) << c.name;
        EXPECT_EQ(output_levels().back(), 0xFFu) << c.name;
        const zlink::RunningFlags after = f.running_flags();
        // A sum of 0 stands for all of these flags being clear, whichever of them the case had
        // raised.
        EXPECT_EQ(after.ratio_running + after.rct_running + after.demag_running +
                      after.burden_running + after.auto_running + after.fast_ratio_phase +
                      after.pt_polarity_running + after.pt_ratio_running,
                  0)
            << c.name;
        // Left set, it would make the next ratio stop leave out its excitation words.
        EXPECT_EQ(f.alarm_stop, 0) << c.name;
        EXPECT_EQ(f.StatusBar1.Panels(1).Text(), "就绪") << c.name;
        EXPECT_EQ(f.Label48[2].Caption(), "查看接线图") << c.name;
    }
}

TEST_F(StopCommandTest, RatioEndMessageFollowsBothVerdicts) {
    // In both verdicts 1 is a pass, 2 a failure and 0 no verdict. A 2 in either gives the failure
    // text. Otherwise a ratio of 1 gives the pass text, and anything else the plain stem: {0, 1}
    // has no 2 and no ratio pass, so the passed excitation alone tells nothing.
    struct Verdicts {
        int ratio, excitation;
        const char* message;
    };
    const Verdicts cases[] = {
        {1, 0, "变比测试结束！ 评估通过。"},
        {1, 1, "变比测试结束！ 评估通过。"},
        {1, 2, "变比测试结束！ 评估失败。"},
        {2, 0, "变比测试结束！ 评估失败。"},
        // A ratio evaluated with no verdict under the class in force: the CT has none.
        {2, 1, "变比测试结束！ 评估失败。"},
        {0, 1, "变比测试结束！"},
        {0, 2, "变比测试结束！ 评估失败。"},
        {0, 0, "变比测试结束！"},
    };
    app::Form1& f = start();
    for (const Verdicts& c : cases) {
        // All rows share one form and the stop clears the running flag, so each row sets again
        // what its message depends on.
        f.ratio_running = 1;
        f.link_state.ratio.stage = 2;
        f.ct_results.kept_ratio = eval::KeptRatioMeasurement{};  // the ratio was evaluated
        f.ct_results.ratio_verdict = static_cast<std::int16_t>(c.ratio);
        f.ct_results.excitation_verdict = static_cast<std::int16_t>(c.excitation);
        f.Command13_Click();
        EXPECT_EQ(rt.message_boxes().back().text, c.message) << c.ratio << "/" << c.excitation;
    }
}

TEST_F(StopCommandTest, AnAlarmsEndTellsNoVerdict) {
    // The stage that the alarm cut off did not finish: the end message is the plain stem, and
    // the overall mark is not set to a pass (the failed excitation still fails the CT).
    app::Form1& f = start();
    // With 2 the message still has to be the plain stem, although the same pair {0, 2} without an
    // alarm gives the failure text in the test above.
    for (const int excitation : {1, 2}) {
        f.ratio_running = 1;
        f.link_state.ratio.stage = 2;
        f.alarm_stop = 1;
        f.ct_results.ratio_verdict = 0;
        f.ct_results.ratio_awaited = true;  // as the ratio start left it
        f.ct_results.excitation_verdict = static_cast<std::int16_t>(excitation);
        // Emptied in each pass, so a mark found afterwards was written by this stop.
        f.TextBox73[11].set_Text("");
        f.Command13_Click();
        EXPECT_EQ(rt.message_boxes().back().text, "变比测试结束！") << excitation;
        EXPECT_EQ(f.TextBox73[11].Text(), excitation == 2 ? "失败" : "") << excitation;
    }
}

TEST_F(StopCommandTest, StopsReleaseWhatTheirTestLeftOpen) {
    // A stop together with the state it must give back. stop is a function object here, not a
    // member pointer, because the F3 case goes through a key handler that takes arguments.
    struct Release {
        const char* name;
        std::function<void(app::Form1&)> set_up;
        std::function<void(app::Form1&)> stop;
        std::function<void(app::Form1&)> check;
    };
    const Release cases[] = {
        {"PT stop during its polarity step",
         [](app::Form1& f) {
             // The PT test borrows the polarity test for one of its steps, so its stop has to end
             // that as well and free the manual polarity's start button.
             f.pt_polarity_running = f.pt_ratio_running = f.polarity_running = 1;
             f.Command9.set_Enabled(false);
         },
         [](app::Form1& f) { f.Command24_Click(); },
         [](app::Form1& f) {
             EXPECT_EQ(f.polarity_running, 0);
             EXPECT_TRUE(f.Command9.Enabled());
         }},
        {"F3 on an unanswered manual polarity test",
         [](app::Form1& f) {
             f.polarity_running = 1;
             f.Command9.set_Enabled(false);
             f.running_look();
         },
         [](app::Form1& f) {
             // 114 is the key code of F3.
             int key = 114;
             f.Form_KeyUp(key, 0);
         },
         [](app::Form1& f) {
             EXPECT_EQ(f.polarity_running, 0);
             EXPECT_TRUE(f.Command9.Enabled());
             // The second panel holds the running text while a test runs, so it must be empty
             // after the stop.
             EXPECT_EQ(f.StatusBar1.Panels(2).Text(), "");
         }},
        {"automatic sequence without a ratio item",
         [](app::Form1& f) {
             f.auto_running = f.auto_rct = 1;
             f.Command29[0].set_Enabled(false);
             f.ct_params[app::ct::ct_class] = "P";
             f.ct_params[app::ct::rated_isn] = "5";
             // Emptied so that the class and current found after the stop can only come from
             // ct_params: the nameplate is shown again even when the sequence had no ratio item.
             f.Text42.set_Text("");
             f.Text44.set_Text("");
         },
         [](app::Form1& f) { f.Command5_Click(); },
         [](app::Form1& f) {
             EXPECT_TRUE(f.Command29[0].Enabled());
             EXPECT_EQ(f.Text42.Text(), "P");
             EXPECT_EQ(f.Text44.Text(), "5");
         }},
        {"PT excitation stop",
         [](app::Form1& f) {
             f.pt_excitation_running = 1;
             f.Command30.set_Enabled(false);
         },
         [](app::Form1& f) { f.Command24_Click(); },
         [](app::Form1& f) {
             EXPECT_TRUE(f.Command30.Enabled());
             EXPECT_EQ(f.pt_excitation_running, 0);
         }},
    };
    for (const Release& c : cases) {
        form.reset();
        app::Form1& f = start();
        c.set_up(f);
        // Taken after set_up and before the stop, so the level required below is the stop's own.
        const std::size_t levels = output_levels().size();
        c.stop(f);
        // The check functions do not know which case they belong to. The trace adds its name to
        // their failures.
        SCOPED_TRACE(c.name);
        c.check(f);
        ASSERT_GT(output_levels().size(), levels);
        EXPECT_EQ(output_levels().back(), 0xFFu);
    }
}

TEST_F(StopCommandTest, TheFastRatioReleasesTheOutputBeforeItsMessage) {
    app::Form1& f = start();
    f.fast_ratio_phase = f.fast_ratio_pending = 1;
    // Stays 0 if the message comes before the release or is not shown at all, and either way the
    // check for 1 fails.
    std::size_t levels_when_shown = 0;
    const std::size_t levels = output_levels().size();
    rt.answer_next(platform::MsgAnswer::OK,
                   [&] { levels_when_shown = output_levels().size() - levels; });
    f.Command20_Click();
    EXPECT_EQ(rt.message_boxes().back().text, "快速变比测试结束！");
    // One level, written before the box opened. The operator may leave the message standing for
    // long, and the output must not stay on meanwhile.
    EXPECT_EQ(levels_when_shown, 1u);
    EXPECT_EQ(output_levels().back(), 0xFFu);
}

}  // namespace
}  // namespace testctl_test
