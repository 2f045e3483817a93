// The firmware frame shared by the boards: parameter words, blocks, measuring answers.
#include <gtest/gtest.h>

#include "link/link_codes.h"
#include "sim/boards/recording_sink.h"
#include "sim/boards/test_set.h"

namespace {

using namespace zlink;

struct Bench {
    Bench() {
        set.attach(Board::Wave, &wave);
        set.attach(Board::Volt, &volt);
    }
    void to(Board b, float w, std::int64_t now) {
        (b == Board::Wave ? wave : volt).now_ms = now;
        set.deliver(b, w, now);
    }
    sim::TestSet set;
    sim::RecordingSink wave, volt;
};

TEST(BoardFrame, AmplitudeWordsAreClampedToTheOutputRange) {
    const std::pair<float, double> cases[] = {
        {10.0f, 10.0}, {120.0f, 120.0}, {500.0f, 120.0}, {-3.0f, 0.0}, {NAN, 0.0}};
    for (auto [word, expected] : cases) {
        Bench bench;
        bench.to(Board::Wave, WAVE_SET_AMPLITUDE, 0);
        bench.to(Board::Wave, word, 100);
        EXPECT_DOUBLE_EQ(bench.set.rig().amplitude, expected) << word;
        EXPECT_TRUE(bench.set.rig().output_on);
    }
}

TEST(BoardFrame, ABlockRunsToTheNextCode) {
    Bench bench;
    bench.to(Board::Wave, WAVE_SETUP_BLOCK, 0);
    for (float w : {120.0f, 1.0f, 0.5f, 250.0f, 125.0f, 1.0f, 3.0f, 5.0f})
        bench.to(Board::Wave, w, 1);
    // The closing code is read as a code, not as a block word.
    bench.to(Board::Wave, WAVE_SET_AMPLITUDE, 2);
    bench.to(Board::Wave, 7.0f, 3);
    EXPECT_DOUBLE_EQ(bench.set.rig().amplitude, 7.0);
}

TEST(BoardFrame, AnEndlessBlockDoesNotSwallowTheBoard) {
    Bench bench;
    bench.to(Board::Wave, WAVE_SETUP_BLOCK, 0);
    for (int i = 0; i < 10000; ++i) bench.to(Board::Wave, 1.0f, 1);
    bench.to(Board::Wave, WAVE_SET_AMPLITUDE, 2);
    bench.to(Board::Wave, 9.0f, 3);
    EXPECT_DOUBLE_EQ(bench.set.rig().amplitude, 9.0);
}

TEST(VoltageBoard, AnswersEachMeasurementWithItsMarkerAndTheValue) {
    Bench bench;  // CT 1000/5: turns ratio 200
    bench.to(Board::Wave, WAVE_SET_AMPLITUDE, 0);
    bench.to(Board::Wave, 10.0f, 0);
    const std::pair<float, std::pair<float, float>> cases[] = {
        {VOLT_MEASURE_RATIO_SECONDARY, {VOLT_MARK_RATIO_SECONDARY, 10.0f}},
        {VOLT_MEASURE_RATIO_PRIMARY, {VOLT_MARK_RATIO_PRIMARY, 0.05f}},
        {VOLT_MEASURE_LOAD, {VOLT_MARK_LOAD_VOLTAGE, 10.0f}},
        {VOLT_MEASURE_SENSE, {VOLT_MARK_SENSE_VOLTAGE, 0.05f}},
    };
    for (const auto& [command, answer] : cases) {
        bench.volt.entries.clear();
        bench.to(Board::Volt, command, 1000);
        const auto words = bench.volt.words();
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[0], answer.first);
        EXPECT_FLOAT_EQ(words[1], answer.second);
        EXPECT_GT(bench.volt.entries[0].at_ms, 1000);
    }
    // With the output off the inputs read only their offset.
    bench.to(Board::Wave, WAVE_OUTPUT_OFF, 2000);
    bench.volt.entries.clear();
    bench.to(Board::Volt, VOLT_MEASURE_RATIO_PRIMARY, 2000);
    ASSERT_EQ(bench.volt.words().size(), 2u);
    EXPECT_LT(bench.volt.words()[1], 0.2f);
}

}  // namespace
