// GPIO sets under one fault of the controller at every use of every command they make, on the
// generations that have GPIO: a set told done is done, a failed one changes no pin outside its
// mask, and the same call again goes through (the owed output word's retry).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boardlib/core/status.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

constexpr std::uint32_t kBank = 0x10000;

enum class Quantity { Level, Direction };

struct GpioSet {
    const char* name;
    Quantity quantity;
    std::uint32_t id;
    std::uint32_t mask;
    std::uint32_t value;
    std::uint8_t outputs_before;  // bit n: pin n is an output
    std::uint8_t levels_before;
};

const GpioSet kGpioSets[] = {
    {"IdleWordAfterF0", Quantity::Level, kBank, 0xFF, 0xFF, 0xFF, 0xF0},
    {"LevelsOfPinsZeroToThree", Quantity::Level, kBank, 0x0F, 0x05, 0xFF, 0xA0},
    {"AllOutputs", Quantity::Direction, kBank, 0xFF, 0x00, 0x00, 0x00},
    {"DirectionsOfPinsTwoToFive", Quantity::Direction, kBank, 0x3C, 0x0C, 0xF0, 0x00},
    {"LevelOfPinThree", Quantity::Level, 3, 1, 1, 0xFF, 0x00},
    {"DirectionOfPinThree", Quantity::Direction, 3, 1, 0, 0x00, 0x00},
};

// The pins a set names: the bank's mask, or the single pin.
std::uint8_t pins_named(const GpioSet& set) {
    return static_cast<std::uint8_t>(set.id == kBank ? set.mask : 1u << set.id);
}

// The bits the set asks of its pins, in bank order (a direction's 1 is an input).
std::uint8_t asked(const GpioSet& set) {
    return static_cast<std::uint8_t>(set.id == kBank ? set.value : (set.value & 1) << set.id);
}

struct Pins {
    std::uint8_t outputs;
    std::uint8_t levels;
    bool operator==(const Pins&) const = default;
};

Pins pins_of(const sim::ec::Controller& ec) {
    return {ec.gpio_outputs(), ec.gpio_levels()};
}

Pins pins_after(const GpioSet& set) {
    const std::uint8_t named = pins_named(set);
    Pins after{set.outputs_before, set.levels_before};
    if (set.quantity == Quantity::Level) {
        after.levels = static_cast<std::uint8_t>((after.levels & ~named) | (asked(set) & named));
    } else {
        const auto outputs = static_cast<std::uint8_t>(~asked(set));
        after.outputs = static_cast<std::uint8_t>((after.outputs & ~named) | (outputs & named));
    }
    return after;
}

std::uint32_t run_set(const GpioSet& set) {
    return set.quantity == Quantity::Level ? EApiGPIOSetLevel(set.id, set.mask, set.value)
                                           : EApiGPIOSetDirection(set.id, set.mask, set.value);
}

// A set told done left every pin as asked. A failed one answers its failure status and changed
// no pin outside its mask, nor the quantity it does not set.
CallResult judge(const GpioSet& set, std::uint32_t status, const Pins& now) {
    const Pins before{set.outputs_before, set.levels_before};
    if (status == EAPI_STATUS_SUCCESS) {
        return {status, now == pins_after(set) ? "" : "told done, but the pins are not as asked"};
    }
    if (status != EAPI_STATUS_ERROR) return {status, "an unexpected status"};
    const std::uint8_t others = static_cast<std::uint8_t>(~pins_named(set));
    const bool levels_set = set.quantity == Quantity::Level;
    const std::uint8_t kept_outputs = levels_set ? 0xFF : others;
    const std::uint8_t kept_levels = levels_set ? others : 0xFF;
    if (((now.outputs ^ before.outputs) & kept_outputs) != 0 ||
        ((now.levels ^ before.levels) & kept_levels) != 0) {
        return {status, "failed, and changed a pin it was not asked to"};
    }
    return {status, ""};
}

class GpioSetUnderFaults : public OnGenerationWithCase<GpioSet> {
  protected:
    // A board whose pins are as the case finds them.
    sim::ec::Controller& pins_before_the_set() {
        auto& ec = board();
        const GpioSet& set = test_case();
        EXPECT_EQ(EApiGPIOSetDirection(kBank, 0xFF, static_cast<std::uint8_t>(~set.outputs_before)),
                  EAPI_STATUS_SUCCESS);
        EXPECT_EQ(EApiGPIOSetLevel(kBank, 0xFF, set.levels_before), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(pins_of(ec), (Pins{set.outputs_before, set.levels_before}));
        ec.clear_trace();
        return ec;
    }
};

TEST_P(GpioSetUnderFaults, TakenOnlyOnceThePinsReadBackSoAndNeverBeyondTheMask) {
    const GpioSet& set = test_case();
    const unsigned failed =
        every_fault_at_every_use([&]() -> sim::ec::Controller& { return pins_before_the_set(); },
                                 [&](sim::ec::Controller& ec) {
                                     // The same rule serves the call again after a faulted one: the
                                     // pins it names end as asked, the others as they always were.
                                     const std::uint32_t status = run_set(set);
                                     return judge(set, status, pins_of(ec));
                                 });
    EXPECT_GT(failed, 0u);
}

std::vector<BoardGeneration> generations_with_gpio() {
    std::vector<BoardGeneration> generations;
    for (const auto& generation : kEveryGeneration) {
        if (std::string(generation.configuration).find("kind=28") == std::string::npos) {
            generations.push_back(generation);
        }
    }
    return generations;
}

INSTANTIATE_ON_GENERATIONS_WITH_CASES(GpioSetUnderFaults, generations_with_gpio(), kGpioSets);

}  // namespace
}  // namespace boardlib_test
