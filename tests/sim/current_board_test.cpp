#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "link/link_codes.h"
#include "link/link_word.h"
#include "sim/boards/recording_sink.h"
#include "sim/boards/test_set.h"
#include "tests/sim/board_bench.h"

namespace {

using namespace zlink;
using sim::RecordingSink;
using sim::TestSet;

using sim_test::Bench;

TEST(CurrentBoardIdentity, AnswersTheModelQueryWithReplyAndModelCode) {
    for (std::int16_t model : {MODEL_FULL, MODEL_P_ONLY, MODEL_M_ONLY, MODEL_UNSUPPORTED}) {
        sim::TestSetConfig config;
        config.current.model_word = model;
        Bench bench(config);
        bench.to(Board::Cur, CUR_QUERY_MODEL, 1000);
        ASSERT_EQ(bench.cur.words(), (std::vector<float>{CUR_MODEL_REPLY, float(model)}));
        const auto& e = bench.cur.entries;
        // Not instantaneous, well inside the program's 500 ms identity time-out, in order.
        EXPECT_GT(e[0].at_ms, 1000);
        EXPECT_LT(e[1].at_ms, 1000 + 500);
        EXPECT_GT(e[1].at_ms, e[0].at_ms);
    }
}

TEST(CurrentBoardIdentity, DefaultModelIsTheFullInstrument) {
    Bench bench;
    bench.to(Board::Cur, CUR_QUERY_MODEL, 0);
    EXPECT_EQ(bench.cur.words(), (std::vector<float>{CUR_MODEL_REPLY, 3.0f}));
}

TEST(CurrentBoardIdentity, TheQueryMeansNothingOnTheOtherBoardsOrAsAParameter) {
    Bench bench;
    bench.to(Board::Wave, CUR_QUERY_MODEL, 0);
    bench.to(Board::Volt, CUR_QUERY_MODEL, 0);
    // A frequency word that happens to equal the query is read as the frequency.
    bench.to(Board::Cur, CUR_SET_EXCITATION_FREQUENCY, 0);
    bench.to(Board::Cur, CUR_QUERY_MODEL, 100);
    EXPECT_TRUE(bench.wave.entries.empty());
    EXPECT_TRUE(bench.volt.entries.empty());
    EXPECT_TRUE(bench.cur.entries.empty());
    // Unlisted values near the query are no codes either.
    bench.to(Board::Cur, 1237000.5f, 200);
    bench.to(Board::Cur, 1236999.0f, 300);
    EXPECT_TRUE(bench.cur.entries.empty());
}

TEST(CurrentBoardStart, AcknowledgesTheStartPairAfterMeasuringTheInterference) {
    Bench bench;
    bench.to(Board::Cur, CUR_INTERFERENCE_START_1, 5000);
    EXPECT_TRUE(bench.cur.entries.empty());
    bench.to(Board::Cur, CUR_INTERFERENCE_START_2, 5100);
    const auto words = bench.cur.words();
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], CUR_INTERFERENCE_DONE);
    // The two words after it are measured values, never codes of the current board.
    EXPECT_FALSE(is_code(words[1]));
    EXPECT_FALSE(is_code(words[2]));
    const auto& e = bench.cur.entries;
    EXPECT_GT(e[0].at_ms, 5100);
    EXPECT_LT(e[2].at_ms, 5100 + 2000);  // before the program's acknowledgement watchdog
    EXPECT_LT(e[0].at_ms, e[1].at_ms);
    EXPECT_LT(e[1].at_ms, e[2].at_ms);
}

TEST(CurrentBoardStart, HalfAPairOrAStalePairIsNoStart) {
    struct Case {
        const char* what;
        std::vector<std::pair<float, std::int64_t>> words;
    };
    const Case cases[] = {
        {"second word alone", {{CUR_INTERFERENCE_START_2, 0}}},
        {"first word alone", {{CUR_INTERFERENCE_START_1, 0}}},
        {"pair too far apart", {{CUR_INTERFERENCE_START_1, 0}, {CUR_INTERFERENCE_START_2, 5000}}},
        {"pair in the wrong order",
         {{CUR_INTERFERENCE_START_2, 0}, {CUR_INTERFERENCE_START_1, 100}}},
        {"stop between the words",
         {{CUR_INTERFERENCE_START_1, 0},
          {CUR_STOP_EXCITATION, 50},
          {CUR_INTERFERENCE_START_2, 100}}},
    };
    for (const Case& c : cases) {
        Bench bench;
        for (auto [w, t] : c.words) bench.to(Board::Cur, w, t);
        EXPECT_TRUE(bench.cur.words().empty()) << c.what;
    }
}

TEST(CurrentBoardStart, EachPairIsAcknowledgedOnce) {
    Bench bench;
    bench.to(Board::Cur, CUR_INTERFERENCE_START_1, 0);
    bench.to(Board::Cur, CUR_INTERFERENCE_START_2, 100);
    bench.to(Board::Cur, CUR_INTERFERENCE_START_2, 200);  // repeated second word
    EXPECT_EQ(bench.cur.words().size(), 3u);
    bench.to(Board::Cur, CUR_INTERFERENCE_START_1, 3000);
    bench.to(Board::Cur, CUR_INTERFERENCE_START_2, 3100);
    EXPECT_EQ(bench.cur.words().size(), 6u);
}

TEST(CurrentBoardStop, AStopDropsWhatTheBoardWasStillGoingToSay) {
    Bench bench;
    bench.to(Board::Cur, CUR_INTERFERENCE_START_1, 0);
    bench.to(Board::Cur, CUR_INTERFERENCE_START_2, 100);
    bench.to(Board::Cur, CUR_STOP_EXCITATION, 200);  // before the acknowledgement is due
    EXPECT_EQ(bench.cur.cancels, 1);
    EXPECT_TRUE(bench.cur.words().empty());
}

TEST(CurrentBoardPolarity, ReportsThePolarityOfTheConnectedDevice) {
    struct Case {
        sim::DeviceUnderTest::Type type;
        sim::Wiring wiring;
        float drive;
        float expected;
    };
    using T = sim::DeviceUnderTest::Type;
    using W = sim::Wiring;
    const Case cases[] = {
        {T::Ct, W::Correct, 12.0f, CUR_POLARITY_SUBTRACTIVE},
        {T::Ct, W::Reversed, 12.0f, CUR_POLARITY_ADDITIVE},
        {T::Ct, W::Open, 12.0f, CUR_POLARITY_NONE},
        {T::Ct, W::Correct, 0.0f, CUR_POLARITY_NONE},  // no pulse from the waveform board
        {T::Pt, W::Correct, 12.0f, CUR_POLARITY_SUBTRACTIVE},
        {T::Pt, W::Reversed, 12.0f, CUR_POLARITY_ADDITIVE},
    };
    for (const Case& c : cases) {
        sim::TestSetConfig config;
        config.dut.type = c.type;
        config.dut.set_wiring(c.wiring);
        Bench bench(config);
        // The polarity start as the program sends it, 100 ms apart.
        bench.to(Board::Volt, VOLT_START_POLARITY, 0);
        bench.to(Board::Wave, WAVE_START_POLARITY, 100);
        bench.to(Board::Wave, c.drive, 200);
        bench.to(Board::Cur, CUR_START_POLARITY, 300);
        EXPECT_EQ(bench.cur.words(), std::vector<float>{c.expected})
            << int(c.type) << " " << int(c.wiring) << " " << c.drive;
        ASSERT_FALSE(bench.cur.entries.empty());
        EXPECT_GT(bench.cur.entries[0].at_ms, 300);
    }
}

}  // namespace

namespace {

TEST(CurrentBoardExcitationRun, DcStageThroughTheVoltageBoardThenTheCurve) {
    sim::TestSetConfig config;
    config.dut.ct.winding_resistance = 2.0;
    config.current.curve_points = 3;
    Bench bench(config);
    bench.to(Board::Cur, CUR_START_EXCITATION_RUN, 0);
    EXPECT_EQ(bench.cur.words(),
              (std::vector<float>{CUR_MARK_DC_CURRENT, 1.0f, CUR_RELAY_TO_VOLT}));
    // The voltage board measures the winding, then the loop with its leads.
    bench.to(Board::Volt, VOLT_TRIGGER, 700);
    bench.to(Board::Volt, VOLT_CONTINUE_DC, 1000);
    EXPECT_EQ(bench.volt.words(),
              (std::vector<float>{VOLT_MARK_RCT_VOLTAGE, 2.0f, VOLT_MARK_TOTAL_VOLTAGE, 2.2f}));
    // The program closes the DC stage on the waveform board: the check current follows.
    bench.cur.entries.clear();
    bench.cur.now_ms = 1300;
    bench.to(Board::Wave, WAVE_DC_STAGE_DONE, 1300);
    EXPECT_EQ(bench.cur.words(), (std::vector<float>{CUR_MARK_DC_CHECK_CURRENT, 0.05f}));
    bench.cur.entries.clear();
    bench.to(Board::Cur, CUR_START_DEMAG, 2000);
    const std::vector<float> curve = bench.cur.words();
    ASSERT_EQ(curve.size(), 1u + 3 * 7 + 2);
    EXPECT_EQ(curve.front(), CUR_CURVE_BEGIN);
    EXPECT_EQ(curve[curve.size() - 2], CUR_MARK_CURVE_END);
    EXPECT_EQ(curve.back(), 2.0f);                            // index of the last point
    EXPECT_GT(curve[3], curve[3 + 7]);                        // highest point first
    EXPECT_GT(bench.cur.entries.front().at_ms, 2000 + 1000);  // after the demagnetisation
}

// One point of a played curve: peak and rms current, rms voltage, remanence.
struct CurvePoint {
    float ipeak, irms, urms, remanence;
};

// The curve the current board plays after the words `before` (each 100 ms apart), of a CT
// rated 50 Hz with its knee at 100 V.
std::vector<CurvePoint> played_curve(const std::vector<float>& before) {
    sim::TestSetConfig config;
    config.current.curve_points = 6;
    Bench bench(config);
    std::int64_t now = 0;
    for (float word : before) bench.to(Board::Cur, word, now += 100);
    bench.cur.entries.clear();
    bench.to(Board::Cur, CUR_START_DEMAG, now + 100);
    const std::vector<float> words = bench.cur.words();
    std::vector<CurvePoint> points;
    for (std::size_t at = 1; at + 7 <= words.size(); at += 7) {
        points.push_back({words[at], words[at + 1], words[at + 2], words[at + 3]});
    }
    EXPECT_EQ(points.size(), 6u);
    return points;
}

TEST(CurrentBoardExcitationRun, PlaysTheCurveAtTheFrequencySet) {
    // The core keeps its flux: at f the voltage of each point, the knee's included, is f / 50
    // times the rated one, at the same magnetising current and remanence.
    const std::vector<CurvePoint> rated = played_curve({});
    ASSERT_FALSE(rated.empty());
    EXPECT_FLOAT_EQ(rated[0].urms, 140.0f);  // 1.4 times the knee
    struct Case {
        const char* what;
        std::vector<float> before;
        double scale;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"rated frequency set", {CUR_SET_EXCITATION_FREQUENCY, 50.0f}, 1.0},
        {"60 Hz", {CUR_SET_EXCITATION_FREQUENCY, 60.0f}, 1.2},
        {"25 Hz", {CUR_SET_EXCITATION_FREQUENCY, 25.0f}, 0.5},
        {"the last one set counts",
         {CUR_SET_EXCITATION_FREQUENCY, 25.0f, CUR_SET_EXCITATION_FREQUENCY, 60.0f},
         1.2},
        {"a stop keeps it", {CUR_SET_EXCITATION_FREQUENCY, 60.0f, CUR_STOP_EXCITATION}, 1.2},
        // What the output cannot drive leaves the frequency set before.
        {"zero", {CUR_SET_EXCITATION_FREQUENCY, 0.0f}, 1.0},
        {"negative",
         {CUR_SET_EXCITATION_FREQUENCY, 60.0f, CUR_SET_EXCITATION_FREQUENCY, -60.0f},
         1.2},
        {"NaN", {CUR_SET_EXCITATION_FREQUENCY, nan}, 1.0},
        {"infinite", {CUR_SET_EXCITATION_FREQUENCY, 60.0f, CUR_SET_EXCITATION_FREQUENCY, inf}, 1.2},
    };
    for (const Case& c : cases) {
        const std::vector<CurvePoint> curve = played_curve(c.before);
        ASSERT_EQ(curve.size(), rated.size()) << c.what;
        for (std::size_t i = 0; i < curve.size(); ++i) {
            EXPECT_NEAR(curve[i].urms, rated[i].urms * c.scale, 1e-4 * rated[i].urms)
                << c.what << " point " << i;
            EXPECT_NEAR(curve[i].irms, rated[i].irms, 1e-5 * rated[i].irms) << c.what;
            EXPECT_NEAR(curve[i].ipeak, rated[i].ipeak, 1e-5 * rated[i].ipeak) << c.what;
            EXPECT_NEAR(curve[i].remanence, rated[i].remanence, 1e-5 * rated[i].remanence)
                << c.what;
        }
    }
}

TEST(CurrentBoardExcitationRun, SilentOnAStartPairWhenToldSo) {
    sim::TestSetConfig config;
    config.current.acknowledges_starts = false;
    Bench bench(config);
    bench.to(Board::Cur, CUR_INTERFERENCE_START_1, 0);
    bench.to(Board::Cur, CUR_INTERFERENCE_START_2, 100);
    EXPECT_TRUE(bench.cur.words().empty());
}

}  // namespace
