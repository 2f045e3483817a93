// The current board's words, driven end to end: the identity reply with each model, the
// frame's block order (handover, a code inside the curve stream), the two alarms and the
// error path.

#include <gtest/gtest.h>

#include "link/link_codes.h"
#include "sync/help_window.h"
#include "tests/link/board_words_fixture.h"
#include "vb/vb.h"

namespace link_test {
namespace {

using namespace zlink;
using platform::MsgIcon;
using test_support::WrittenWord;
using CurBoardTest = BoardWordsTest;

sim::TestSetConfig answering(std::optional<float> model_word) {
    sim::TestSetConfig config;
    config.current.model_word = model_word;
    return config;
}

std::vector<std::string> class_list(const app::Form1& f) {
    std::vector<std::string> items;
    for (int i = 0; i < f.Combo10.ListCount(); ++i) items.push_back(f.Combo10.List(i));
    return items;
}

TEST_F(CurBoardTest, ModelWordIsRoundedHalvesToEven) {
    const std::pair<float, int> cases[] = {{5.4f, 5}, {5.5f, 6}, {6.5f, 6}, {3.0f, 3}};
    for (const auto& [word, model] : cases) {
        app::Form1& f = start_on(answering(word));
        EXPECT_EQ(f.yjbm, model) << word;
        EXPECT_FALSE(f.Timer6.Enabled()) << word;
        EXPECT_EQ(output_levels(), (std::vector<std::uint32_t>{0xFF, 0xFB, 0xFF})) << word;
        output_log.clear();
    }
}

TEST_F(CurBoardTest, ModelsOfferTheirClassesAndSwitchOffWhatTheyLack) {
    struct Case {
        float model;
        std::vector<std::string> classes;
        std::string selected;
    };
    const Case cases[] = {{3, {"?", "P", "M", "PR", "PX"}, "P"}, {5, {"P"}, "P"}, {6, {"M"}, "M"}};
    for (const Case& c : cases) {
        app::Form1& f = start_on(answering(c.model));
        EXPECT_EQ(class_list(f), c.classes) << c.model;
        EXPECT_EQ(f.Combo10.Text(), c.selected) << c.model;
        EXPECT_TRUE(new_boxes().empty());

        const bool p_only = c.model == 5;
        const bool m_only = c.model == 6;
        // Model 5: no PT excitation, the metering headers of both grids gone (100 % stays).
        EXPECT_EQ(f.Command23.Visible(), !p_only) << c.model;
        EXPECT_EQ(f.Command26.Visible(), !p_only) << c.model;
        for (forms::Grid* grid : {&f.MSFlexGrid2, &f.MSFlexGrid1}) {
            for (int col : {2, 3, 4, 6}) {
                EXPECT_EQ(grid->TextMatrix(0, col).empty(), p_only) << c.model << " col " << col;
            }
            EXPECT_FALSE(grid->TextMatrix(0, 5).empty());
        }
        // Model 6: no PT page, no excitation page, no fast ratio, the PT settings off and grey.
        EXPECT_EQ(f.SSTab1.TabVisible(5), !m_only) << c.model;
        EXPECT_EQ(f.SSTab1.TabVisible(1), !m_only) << c.model;
        EXPECT_EQ(f.Check13.Visible(), !m_only) << c.model;
        EXPECT_EQ(f.Check13.Enabled(), !m_only) << c.model;
        EXPECT_EQ(f.Frame9[0].Enabled(), !m_only) << c.model;
        EXPECT_EQ(f.Frame9[1].Enabled(), !m_only) << c.model;
        for (forms::Control* entry : std::initializer_list<forms::Control*>{
                 &f.Text39, &f.Text57, &f.Text62, &f.Text63, &f.Text64, &f.Text25, &f.Combo16,
                 &f.Combo17, &f.Combo18, &f.Combo19}) {
            EXPECT_EQ(entry->Enabled(), !m_only) << c.model << " " << entry->Name();
            EXPECT_EQ(entry->BackColor() == vb::vbButtonFace, m_only)
                << c.model << " " << entry->Name();
        }
        EXPECT_EQ(f.Label73.Enabled(), !m_only) << c.model;
    }
}

TEST_F(CurBoardTest, ModelsFourAndZeroOnlyWriteTheIdleWord) {
    for (float model : {4.0f, 0.0f}) {
        app::Form1& f = start_on(answering(std::nullopt));
        const std::vector<std::string> before = class_list(f);
        const std::string selected = f.Combo10.Text();
        cur_says({CUR_MODEL_REPLY, model});
        EXPECT_EQ(f.yjbm, static_cast<std::int16_t>(model));
        EXPECT_EQ(new_levels(), std::vector<std::uint32_t>{0xFF});
        EXPECT_EQ(class_list(f), before);
        EXPECT_EQ(f.Combo10.Text(), selected);
        EXPECT_TRUE(new_boxes().empty());
        for (int com : {2, 3, 4}) EXPECT_TRUE(words_sent(com).empty());
        EXPECT_TRUE(f.Command23.Visible());
        EXPECT_TRUE(f.SSTab1.TabVisible(5));
    }
}

TEST_F(CurBoardTest, ModelSevenEndsTheProgram) {
    app::Form1& f = start_on(answering(7));
    ASSERT_TRUE(rt.exited());
    EXPECT_EQ(rt.exit_code(), 0);
    EXPECT_TRUE(f.program_ended());
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].text, "程序版本与装置型号不匹配！");
    EXPECT_EQ(rt.message_boxes()[0].title, "警告");
    EXPECT_EQ(rt.message_boxes()[0].icon, MsgIcon::Critical);
    // The idle word, then the output path released; the ports closed; the splash gone.
    EXPECT_EQ(output_levels(), (std::vector<std::uint32_t>{0xFF, 0xFB, 0xFF}));
    EXPECT_EQ(output_log.back().what, "uninit");
    EXPECT_EQ(f.io_mode, 0);
    EXPECT_EQ(f.ports_open, 0);
    for (int com : {2, 3, 4}) EXPECT_FALSE(rt.port(com).is_open());
    // MSComm1 (COM3), MSComm2 (COM2), MSComm4 (COM4), in this order.
    EXPECT_EQ(rt.closed_ports(), (std::vector<int>{3, 2, 4}));
    EXPECT_EQ(zsync::help_window(), nullptr);
}

TEST_F(CurBoardTest, ModelSevenWhileATestRunsStopsItFirst) {
    app::Form1& f = start_on(answering(std::nullopt));
    f.ratio_running = 1;
    f.link_state.ratio.stage = 2;
    cur_says({CUR_MODEL_REPLY, 7.0f});
    ASSERT_TRUE(rt.exited());
    // The ratio stop's words and its end message come before the model message.
    EXPECT_EQ(rt.port(3).written_values(), (std::vector<float>{WAVE_TEST_END, WAVE_OUTPUT_OFF}));
    EXPECT_EQ(rt.port(4).written_values(), std::vector<float>{CUR_STOP_RATIO_STAGE});
    EXPECT_EQ(new_box_texts(),
              (std::vector<std::string>{"变比测试结束！", "程序版本与装置型号不匹配！"}));
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xFF, 0xFF}));
    EXPECT_EQ(f.ratio_running, 0);
    EXPECT_EQ(f.io_mode, 0);
}

TEST_F(CurBoardTest, AModelWordBeyondSixteenBitsTakesTheErrorPath) {
    app::Form1& f = start_on(answering(40000.0f));
    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].text, "测试出现异常！ 电流,错误码 6。");
    EXPECT_EQ(rt.message_boxes()[0].title, "异常提示");
    EXPECT_EQ(rt.message_boxes()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(f.yjbm, 0);
    EXPECT_EQ(f.link_state.current.value, 40000.0f);  // abandoned where it failed
    EXPECT_FALSE(rt.exited());
    // The program goes on: a later reply is handled.
    cur_says({CUR_MODEL_REPLY, 3.0f});
    EXPECT_EQ(f.yjbm, 3);
    EXPECT_TRUE(new_boxes().empty());
}

TEST_F(CurBoardTest, ASecondErrorWhileStoppingIsContained) {
    app::Form1& f = start_on(answering(std::nullopt));
    f.demag_running = 1;
    f.MSComm1.set_PortOpen(false);  // the demagnetisation stop cannot reach the waveform board
    cur_says({CUR_MODEL_REPLY, 40000.0f});
    rt.advance(1000);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"测试出现异常！ 电流,错误码 6。"});
    ASSERT_FALSE(new_levels().empty());
    EXPECT_EQ(new_levels().back(), 0xFFu);
    EXPECT_EQ(f.demag_running, 0);
    EXPECT_FALSE(rt.exited());
}

TEST_F(CurBoardTest, HandoverAfterTheWaveformBoardsIsNotPassedBackASecondIs) {
    app::Form1& f = start_on();
    f.expect_words_of(zlink::Step::Curve);  // the handovers belong to a running test
    wave_says({WAVE_HANDOVER});
    EXPECT_EQ(f.link_state.wave_handover_seen, 1);
    cur_says({CUR_HANDOVER});
    EXPECT_TRUE(words_sent(3).empty());
    EXPECT_EQ(f.link_state.wave_handover_seen, 0);
    const platform::Millis at = cur_says({CUR_HANDOVER});
    EXPECT_EQ(words_sent(3), (std::vector<WrittenWord>{{at, WAVE_HANDOVER_FROM_CUR}}));
}

TEST_F(CurBoardTest, ACodeInsideTheCurveStreamActsAndIsStored) {
    // An earlier block acts on the handover code and hands it on; the open stream then stores
    // it as the peak current of point 1. The relay code is only a curve value inside a stream.
    app::Form1& f = start_on();
    f.expect_words_of(zlink::Step::Curve);
    const platform::Millis at =
        cur_says({CUR_CURVE_BEGIN, 2.5f, -1.25f, 30.0f, 0.5f, 7.0f, 8.0f, 9.0f, CUR_HANDOVER, 1.0f,
                  40.0f, 0.25f, 1.0f, 2.0f, CUR_RELAY_TO_VOLT, CUR_MARK_CURVE_END, 1.0f});
    rt.advance(1000);
    // The count word ends the run: the excitation stop's words follow the handover.
    ASSERT_GE(words_sent(3).size(), 1u);
    EXPECT_EQ(words_sent(3)[0], (WrittenWord{at, WAVE_HANDOVER_FROM_CUR}));
    EXPECT_TRUE(words_sent(2).empty());
    EXPECT_EQ(f.exc_ipeak[0], 2.5f);
    EXPECT_EQ(f.exc_irms[0], 1.25f);  // stored as absolute values
    EXPECT_EQ(f.exc_urms[0], 30.0f);
    EXPECT_EQ(f.exc_remanence[0], 0.5f);
    EXPECT_EQ(f.exc_ipeak[1], CUR_HANDOVER);
    EXPECT_EQ(f.exc_urms[1], 40.0f);
    EXPECT_EQ(f.link_state.current.stream.open, 0);
    EXPECT_EQ(f.link_state.current.stream.word_count, 0);
    EXPECT_EQ(f.uin_single, 1.0f);
    EXPECT_EQ(f.link_state.current.value, 0.0f);
    // Outside a stream the relay is passed on after 300 ms while a test still runs.
    f.expect_words_of(zlink::Step::RatioSteps);
    const platform::Millis relay_at = cur_says({CUR_RELAY_TO_VOLT});
    EXPECT_EQ(words_sent(2), (std::vector<WrittenWord>{{relay_at + 300, VOLT_TRIGGER}}));
}

TEST_F(CurBoardTest, ThirtySixthCurvePointIsAnIndexError) {
    app::Form1& f = start_on();
    f.expect_words_of(zlink::Step::Curve);
    std::vector<float> stream = {CUR_CURVE_BEGIN};
    for (int i = 0; i < 35 * 7 + 1; ++i) stream.push_back(1.0f + static_cast<float>(i % 7));
    cur_says(stream);
    rt.advance(1000);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"测试出现异常！ 电流,错误码 9。"});
    // The error ends the dialogue: what is left of the stream is not taken.
    EXPECT_EQ(f.link_state.current.stream.open, 0);
    EXPECT_EQ(f.link_state.step, zlink::Step::Idle);
}

TEST_F(CurBoardTest, LowInductanceAndZeroCurrentAlarms) {
    app::Form1& f = start_on();
    // Nothing runs: each alarm still puts the output in its idle state and tells, and sends no
    // word (there is nothing to stop).
    cur_says({CUR_ALARM_LOW_INDUCTANCE, CUR_ALARM_CURRENT_ZERO});
    rt.advance(1000);
    EXPECT_EQ(new_box_texts(), (std::vector<std::string>{"负荷电感过低！已停止输出。",
                                                         "电流采集值为0，请重新上电！"}));
    EXPECT_EQ(new_levels(), (std::vector<std::uint32_t>{0xFF, 0xFF}));
    EXPECT_TRUE(rt.port(3).written_values().empty());
    EXPECT_TRUE(rt.port(4).written_values().empty());
    // During a burden test the burden stop comes first, and the alarm flag does not outlive
    // the alarm.
    f.burden_running = 1;
    f.expect_words_of(zlink::Step::Burden);
    cur_says({CUR_ALARM_LOW_INDUCTANCE});
    rt.advance(1000);
    EXPECT_EQ(new_box_texts(),
              (std::vector<std::string>{"负载阻抗测试结束！", "负荷电感过低！已停止输出。"}));
    EXPECT_EQ(new_boxes()[1].title, "异常提示");
    EXPECT_EQ(f.alarm_stop, 0);
    EXPECT_EQ(f.burden_running, 0);
    // Zero current during an excitation run: its stop, then the message.
    f.excitation_running = 1;
    f.expect_words_of(zlink::Step::Curve);
    cur_says({CUR_ALARM_CURRENT_ZERO});
    rt.advance(1000);
    EXPECT_EQ(rt.port(3).written_values(),
              (std::vector<float>{WAVE_TEST_END, WAVE_STOP_EXCITATION}));
    EXPECT_EQ(rt.port(4).written_values(), std::vector<float>{CUR_STOP_EXCITATION});
    ASSERT_EQ(new_boxes().size(), 2u);
    EXPECT_EQ(new_boxes()[0].text, "励磁测试结束！");  // the stop's own end message first
    EXPECT_EQ(new_boxes()[1].text, "电流采集值为0，请重新上电！");
    EXPECT_EQ(new_boxes()[1].title, "停止输出");
    EXPECT_EQ(new_boxes()[1].icon, MsgIcon::Critical);
}

TEST_F(CurBoardTest, TheStartAcknowledgementCountsTwoWordsAndNeverRunsOn) {
    // A board that floods acknowledgements: the second word after the first one completes it;
    // everything after is dropped, so the count can never overflow into an error per word.
    app::Form1& f = start_on();
    f.expect_words_of(zlink::Step::StartAck);
    std::vector<float> flood;
    for (int i = 0; i < 50; ++i) flood.insert(flood.end(), {CUR_INTERFERENCE_DONE, 1.0f, 2.0f});
    cur_says(flood);
    rt.advance(1000);
    EXPECT_EQ(f.link_state.current.start_ack_count, 2);
    EXPECT_EQ(f.link_state.current.start_ack_marker, 0);
    EXPECT_EQ(f.link_state.step, zlink::Step::Idle);  // no start was waiting for it
    EXPECT_TRUE(new_boxes().empty());
}

TEST_F(CurBoardTest, WordsLostToAFullInputBufferAreToldOnce) {
    start_on();
    forget_what_was_done();
    // A flood beyond the 64 KiB input buffer while the program is busy: the words that did
    // not fit are gone, and the operator is told so once.
    rt.port(4).arrive(std::vector<std::uint8_t>(forms::SerialControl::kInBufferLimit + 400, 0));
    rt.advance(100);
    rt.port(4).arrive(std::vector<std::uint8_t>(forms::SerialControl::kInBufferLimit + 400, 0));
    rt.advance(100);
    EXPECT_EQ(new_box_texts(), std::vector<std::string>{"串口接收缓冲区已满，部分数据已丢失！"});
}

}  // namespace
}  // namespace link_test
