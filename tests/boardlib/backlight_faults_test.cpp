// The controller's backlight settings under one fault at every use of every command a set makes,
// on every generation: a set told done reads so in the controller (and is stored, for those
// that are committed); a failed one leaves the setting as it was.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boardlib/core/status.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// Backlights 0x26 on pin 5 and 0x88 on pin 6; backlight 0 at level 3 and on, backlight 1 on.
constexpr const char* kBacklights = "devices=20:02/26:05/88:06,acpi=50:83/52:85";

using Bytes = std::vector<std::uint8_t>;

struct BacklightSet {
    const char* name;
    std::uint32_t (*set)();
    Bytes (*running)(const sim::ec::Controller& ec);
    Bytes (*stored)(const sim::ec::CommitRecord& commit);  // nullptr: not committed
};

Bytes acpi(const sim::ec::Controller& ec, std::initializer_list<std::uint8_t> addresses) {
    Bytes bytes;
    for (const auto address : addresses) bytes.push_back(ec.acpi_ram(address));
    return bytes;
}

Bytes acpi(const sim::ec::CommitRecord& commit, std::initializer_list<std::uint8_t> addresses) {
    Bytes bytes;
    for (const auto address : addresses) bytes.push_back(commit.acpi[address]);
    return bytes;
}

const BacklightSet kBacklightSets[] = {
    {"Level", [] { return EApiVgaSetBacklightLevel(0, 5); },
     [](const sim::ec::Controller& ec) { return acpi(ec, {0x50}); },
     [](const sim::ec::CommitRecord& c) { return acpi(c, {0x50}); }},
    {"Frequency", [] { return EApiVgaSetFrequency(0, 20000); },
     [](const sim::ec::Controller& ec) {
         return acpi(ec, {0x9A, 0x9B});
     },
     [](const sim::ec::CommitRecord& c) {
         return acpi(c, {0x9A, 0x9B});
     }},
    {"Polarity", [] { return EApiVgaSetPolarity(1, 1); },
     [](const sim::ec::Controller& ec) { return acpi(ec, {0x99}); },
     [](const sim::ec::CommitRecord& c) { return acpi(c, {0x99}); }},
    {"SwitchOff", [] { return EApiVgaSetBacklightEnable(1, EAPI_BACKLIGHT_SET_OFF); },
     [](const sim::ec::Controller& ec) { return acpi(ec, {0x52}); }, nullptr},
    {"Brightness", [] { return EApiVgaSetBacklightBrightness(1, 40); },
     [](const sim::ec::Controller& ec) { return Bytes{ec.pwm_duty(6)}; }, nullptr},
};

class BacklightSetUnderFaults : public OnGenerationWithCase<BacklightSet> {};

TEST_P(BacklightSetUnderFaults, ToldDoneOnlyOnceItReadsBackSoElseAsBefore) {
    const BacklightSet& set = test_case();
    ChangedState state{set.running, nullptr};
    if (set.stored != nullptr) state.stored = set.stored;
    const unsigned failed = change_under_every_fault(
        {[&]() -> sim::ec::Controller& { return board(kBacklights); }, set.set, state});
    EXPECT_GT(failed, 0u);
}

INSTANTIATE_ON_GENERATIONS_WITH_CASES(BacklightSetUnderFaults, kEveryGeneration, kBacklightSets);

}  // namespace
}  // namespace boardlib_test
