// The simulated boards playing the burden, PT, fast-ratio and polarity sequences: what each
// board answers to the program's words, from the CT and PT models and their faults.

#include <gtest/gtest.h>

#include "link/link_codes.h"
#include "tests/sim/board_bench.h"

namespace sim_test {
namespace {

using namespace zlink;
using sim::ReadyFrom;
using sim::Wiring;

// The burden set-up as the program sends it after the acknowledgement, starting at `t`.
void burden_setup(Bench& b, std::int64_t t) {
    b.to(Board::Cur, CUR_SELECT_BURDEN, t);
    b.to(Board::Wave, WAVE_SELECT_BURDEN, t);
    b.to(Board::Cur, CUR_SET_BURDEN_FREQUENCY, t + 100);
    b.to(Board::Wave, WAVE_SETUP_BURDEN, t + 100);
    b.to(Board::Cur, 50.0f, t + 200);
    b.to(Board::Wave, 50.0f, t + 200);
    for (float w : {0.1f, 1.0f, 11.0f, 50.0f}) b.to(Board::Wave, w, t += 100);
}

TEST(SimSequences, BurdenReportsItsCurrentAndReadyFromEitherBoard) {
    for (ReadyFrom ready : {ReadyFrom::Current, ReadyFrom::Waveform}) {
        sim::TestSetConfig config;
        config.sequences.burden_ready = ready;
        config.dut.ct.burden_ohm = 0.4;
        Bench b(config);
        burden_setup(b, 0);
        const bool from_cur = ready == ReadyFrom::Current;
        std::vector<float> cur{CUR_MARK_BURDEN_CURRENT, 5.0f};
        if (from_cur) cur.push_back(CUR_BURDEN_READY);
        EXPECT_EQ(b.cur.words(), cur);
        EXPECT_EQ(b.wave.words(),
                  from_cur ? std::vector<float>{} : std::vector<float>{WAVE_BURDEN_READY});
        // The load voltage is the test current through the burden: 5 A x 0.4 ohm.
        b.to(Board::Volt, VOLT_MEASURE_LOAD, 1500);
        ASSERT_EQ(b.volt.words().size(), 2u);
        EXPECT_EQ(b.volt.words()[0], VOLT_MARK_LOAD_VOLTAGE);
        EXPECT_FLOAT_EQ(b.volt.words()[1], 2.0f);
    }
}

TEST(SimSequences, OpenBurdenCircuitCarriesNoCurrent) {
    sim::TestSetConfig config;
    config.dut.set_wiring(Wiring::Open);
    config.sequences.burden_test_amps = 0.005;
    Bench b(config);
    burden_setup(b, 0);
    EXPECT_EQ(b.cur.words(), (std::vector<float>{CUR_MARK_BURDEN_CURRENT, 0.0f, CUR_BURDEN_READY}));
    b.to(Board::Volt, VOLT_MEASURE_LOAD, 1500);
    EXPECT_LT(b.volt.words()[1], 0.01f);
    // A stop drops what was queued and ends the drive.
    Bench c;
    burden_setup(c, 0);
    c.to(Board::Cur, CUR_STOP_BURDEN, 250);
    EXPECT_TRUE(c.cur.words().empty());
}

// The PT ratio step as the program sends it after a polarity result, starting at `t`.
void pt_ratio_step(Bench& b, std::int64_t t) {
    b.to(Board::Wave, WAVE_SELECT_PT_RATIO, t);
    b.to(Board::Cur, CUR_SELECT_PT, t + 100);
    b.to(Board::Cur, CUR_SET_PT_FREQUENCY, t + 200);
    b.to(Board::Wave, WAVE_SET_PT_FREQUENCY, t + 200);
    b.to(Board::Cur, 51.28f, t + 200);
    b.to(Board::Wave, 51.28f, t + 200);
}

TEST(SimSequences, PtResidualPolarityAndRatio) {
    struct Case {
        ReadyFrom ready;
        bool marker;
        std::vector<float> wave;
        std::vector<float> cur;
    };
    const Case cases[] = {
        {ReadyFrom::Waveform, false, {WAVE_PT_READY}, {}},
        {ReadyFrom::Waveform, true, {WAVE_PT_READY, WAVE_MARK_PT_PRIMARY_VOLTAGE, 120.0f}, {}},
        {ReadyFrom::Current, false, {}, {CUR_PT_READY}},
    };
    for (const Case& c : cases) {
        sim::TestSetConfig config;
        config.dut.type = sim::DeviceUnderTest::Type::Pt;
        config.dut.pt.ratio = 100.0;
        config.sequences.pt_ready = c.ready;
        config.sequences.pt_primary_marker = c.marker;
        Bench b(config);
        // Residual voltage before any output: below the program's 0.02 V.
        b.to(Board::Wave, WAVE_START_PT_CHECK, 0);
        b.to(Board::Volt, VOLT_MEASURE_SENSE, 100);
        ASSERT_EQ(b.volt.words().size(), 2u);
        EXPECT_LT(b.volt.words()[1], 0.02f);
        // Polarity of a correctly wired PT.
        b.to(Board::Wave, WAVE_START_POLARITY, 1000);
        b.to(Board::Wave, 12.0f, 1100);
        b.to(Board::Cur, CUR_START_POLARITY, 1100);
        EXPECT_EQ(b.cur.words(), (std::vector<float>{CUR_POLARITY_SUBTRACTIVE}));
        b.cur.entries.clear();
        pt_ratio_step(b, 3000);
        EXPECT_EQ(b.wave.words(), c.wave);
        EXPECT_EQ(b.cur.words(), c.cur);
        // 120 V on the primary of a 100:1 PT: 1.2 V on the secondary.
        b.volt.entries.clear();
        b.to(Board::Volt, VOLT_MEASURE_SENSE, 3800);
        EXPECT_FLOAT_EQ(b.volt.words()[1], 1.2f);
    }
}

TEST(SimSequences, LivePrimaryShowsAResidualVoltage) {
    sim::TestSetConfig config;
    config.dut.type = sim::DeviceUnderTest::Type::Pt;
    config.dut.primary_residual_volts = 0.5;
    Bench b(config);
    b.to(Board::Volt, VOLT_MEASURE_SENSE, 0);
    EXPECT_FLOAT_EQ(b.volt.words()[1], 0.5f);
}

TEST(SimSequences, FastRatioReadsWiringThenTheCoarseRatio) {
    sim::TestSetConfig config;
    config.dut.ct.turns_ratio = 200.0;
    Bench b(config);
    // The start: the primary read with no output.
    for (float w : {WAVE_START_RATIO_STAGE, WAVE_SET_FREQUENCY, 80.0f, WAVE_START_ERROR_STAGE}) {
        b.to(Board::Wave, w, 100);
    }
    b.to(Board::Volt, VOLT_SET_FREQUENCY, 100);
    b.to(Board::Volt, 50.0f, 300);
    b.to(Board::Volt, VOLT_MEASURE_RATIO_PRIMARY, 900);
    ASSERT_EQ(b.volt.words().size(), 2u);
    EXPECT_LE(b.volt.words()[1], 0.2f);
    // The coarse measurement at amplitude 10: secondary, then primary.
    b.to(Board::Wave, WAVE_SET_AMPLITUDE, 1200);
    b.to(Board::Wave, 10.0f, 1300);
    b.volt.entries.clear();
    b.to(Board::Volt, VOLT_MEASURE_RATIO_SECONDARY, 1400);
    b.to(Board::Volt, VOLT_MEASURE_RATIO_PRIMARY, 1700);
    const std::vector<float> w = b.volt.words();
    ASSERT_EQ(w.size(), 4u);
    EXPECT_FLOAT_EQ(w[1] / w[3], 200.0f);
    // All of it well within the program's 12 s watchdog.
    EXPECT_LT(b.volt.entries.back().at_ms, 12000);
}

}  // namespace
}  // namespace sim_test
