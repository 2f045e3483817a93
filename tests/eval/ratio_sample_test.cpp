// The simulated current board's ratio samples read back through the program's own formula:
// the EMF the program computes from a sample is the EMF of the model CT.

#include "sim/boards/ratio_sample.h"

#include <gtest/gtest.h>

#include "eval/ct_circuit.h"

namespace {

TEST(RatioSample, TheProgramsEmfAfterTheDropIsTheModelsEmf) {
    sim::CtModel ct;
    ct.core.knee_voltage = 60;
    const float f = 51.28F;
    for (double amplitude : {0.05, 0.5, 2.0, 10.0, 40.0, 70.0, 120.0}) {
        const sim::RatioSample s = sim::ratio_sample(ct, amplitude, f);
        const float emf = eval::emf_after_drop(11.0F, s.current, static_cast<float>(amplitude),
                                               s.time_1, s.time_2, f);
        EXPECT_NEAR(emf, s.emf, 1e-4 * amplitude + 1e-5) << amplitude;
        EXPECT_LE(s.emf, amplitude) << amplitude;
    }
    // Above the knee the drop across the series resistance is large.
    EXPECT_LT(sim::ratio_sample(ct, 120.0, f).emf, 110.0);
    // No output, no current.
    EXPECT_EQ(sim::ratio_sample(ct, 0.0, f).current, 0.0F);
}

}  // namespace
