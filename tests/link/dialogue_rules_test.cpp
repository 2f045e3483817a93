// The rule every receive frame applies: a block acts on a word only while a test runs and
// stands at one of the steps the block serves; the identity reply and the waveform board's
// alarms act whatever runs.

#include <gtest/gtest.h>

#include "link/dialogue.h"

namespace link_test {
namespace {

using zlink::Step;
using zlink::Steps;

constexpr Step kAllSteps[] = {Step::Idle,       Step::StartAck,   Step::DcStage,  Step::Curve,
                              Step::ErrorStage, Step::RatioSteps, Step::Burden,   Step::PtResidual,
                              Step::Polarity,   Step::PtRatio,    Step::FastRatio};

TEST(DialogueRule, ABlockActsOnlyAtTheStepsItServes) {
    struct Case {
        const char* block;
        Steps served;
        std::initializer_list<Step> acting;  // the steps at which it acts; none else
    };
    const Case cases[] = {
        {"identity reply",
         Steps::always(),
         {Step::Idle, Step::StartAck, Step::DcStage, Step::Curve, Step::ErrorStage,
          Step::RatioSteps, Step::Burden, Step::PtResidual, Step::Polarity, Step::PtRatio,
          Step::FastRatio}},
        {"relay between boards",
         Steps::during_any_test(),
         {Step::StartAck, Step::DcStage, Step::Curve, Step::ErrorStage, Step::RatioSteps,
          Step::Burden, Step::PtResidual, Step::Polarity, Step::PtRatio, Step::FastRatio}},
        {"start acknowledgement", {Step::StartAck}, {Step::StartAck}},
        {"DC check current", {Step::DcStage}, {Step::DcStage}},
        {"ratio readings",
         {Step::ErrorStage, Step::FastRatio},
         {Step::ErrorStage, Step::FastRatio}},
        {"sense voltage",
         {Step::RatioSteps, Step::PtResidual, Step::PtRatio},
         {Step::RatioSteps, Step::PtResidual, Step::PtRatio}},
        {"polarity result", {Step::Polarity}, {Step::Polarity}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        for (Step now : kAllSteps) {
            bool expected = false;
            for (Step step : c.acting) expected = expected || step == now;
            EXPECT_EQ(zlink::accepts(c.served, now), expected)
                << c.block << " at step bit " << static_cast<int>(now);
        }
    }
}

TEST(DialogueRule, NoTestBlockActsWhileIdle) {
    // Every step of a test served, still nothing while no test runs.
    const Steps every_test_step = {
        Step::StartAck, Step::DcStage,    Step::Curve,    Step::ErrorStage, Step::RatioSteps,
        Step::Burden,   Step::PtResidual, Step::Polarity, Step::PtRatio,    Step::FastRatio};
    EXPECT_FALSE(zlink::accepts(every_test_step, Step::Idle));
    EXPECT_FALSE(zlink::accepts(Steps::during_any_test(), Step::Idle));
    EXPECT_TRUE(zlink::accepts(Steps::always(), Step::Idle));
}

}  // namespace
}  // namespace link_test
