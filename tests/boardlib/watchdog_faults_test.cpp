// The watchdog's start and stop under one fault at every use of every command they make, on every
// generation: a start told done has every stage register as asked and the watchdog running; a
// stop told done has it stopped; a failed one answers its failure status, and the same call
// again goes through.

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "boardlib/core/status.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// Registers programmed before, so that a start visibly clears them.
constexpr const char* kProgrammed = "hw=58:000100020003000400050006";

using StageBytes = std::array<std::uint8_t, 12>;

StageBytes stage_bytes(const sim::ec::Controller& ec) {
    StageBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = ec.hw_ram(static_cast<std::uint8_t>(0x58 + i));
    }
    return bytes;
}

// A start of 1 s delay, 5 s event and 10 s reset with the event type SCI: DLY 10, SCI 50 and
// RST 150 stage words, every other register not programmed.
constexpr StageBytes kStarted{0x00, 0x0A, 0xFF, 0xFF, 0xFF, 0xFF,
                              0x00, 0x96, 0xFF, 0xFF, 0x00, 0x32};

struct WatchdogCall {
    const char* name;
    bool running_before;
    std::uint32_t (*call)();
    bool running_after;
};

const WatchdogCall kWatchdogCalls[] = {
    {"Start", false, [] { return EApiWDogStart(1000, 5000, 10000); }, true},
    {"Stop", true, [] { return EApiWDogStop(); }, false},
};

class WatchdogUnderFaults : public OnGenerationWithCase<WatchdogCall> {
  protected:
    sim::ec::Controller& watchdog_before_the_call() {
        auto& ec = board(kProgrammed);
        EXPECT_EQ(EApiWDogSetEventType(TAVI_WDOG_EVENT_SCI), EAPI_STATUS_SUCCESS);
        if (test_case().running_before) {
            EXPECT_EQ(EApiWDogStart(1000, 5000, 10000), EAPI_STATUS_SUCCESS);
        }
        EXPECT_EQ(ec.watchdog().running, test_case().running_before);
        ec.clear_trace();
        return ec;
    }
};

// Whether the watchdog runs can be seen only where its start and stop are mailbox requests,
// which the controller answers. On the generations that send them as bare index commands, with
// neither an acknowledge nor a state to read, a command taken but not carried out cannot be seen.
TEST_P(WatchdogUnderFaults, ToldDoneOnlyWhenTheWatchdogIsSo) {
    const WatchdogCall& c = test_case();
    const bool running_seen = mailbox_tables();
    const unsigned failed = every_fault_at_every_use(
        [&]() -> sim::ec::Controller& { return watchdog_before_the_call(); },
        [&](sim::ec::Controller& ec) -> CallResult {
            const std::uint32_t status = c.call();
            if (status == EAPI_STATUS_ERROR) return {status, ""};
            if (status != EAPI_STATUS_SUCCESS) return {status, "an unexpected status"};
            if (running_seen && ec.watchdog().running != c.running_after) {
                return {status, c.running_after ? "told started, but not running"
                                                : "told stopped, but still running"};
            }
            if (stage_bytes(ec) != kStarted) return {status, "a stage register is not as asked"};
            return {status, ""};
        });
    EXPECT_GT(failed, 0u);
}

INSTANTIATE_ON_GENERATIONS_WITH_CASES(WatchdogUnderFaults, kEveryGeneration, kWatchdogCalls);

}  // namespace
}  // namespace boardlib_test
