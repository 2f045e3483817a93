// The channel trial of the register block (index-port kind) under one fault at every use of every
// command a transfer makes: the trial moves to the next channel only when the controller says
// that the channel or the device is not there, so a fault on the way never carries a transfer to
// another channel's device with the same address.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "boardlib/core/status.h"
#include "tests/boardlib/channel_board.h"
#include "tests/boardlib/controller_faults.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

constexpr std::uint8_t kSlave = 0xA0;
// The other device at the same address: C0 to CF from register 0.
constexpr const char* kOtherBytes = "C0C1C2C3C4C5C6C7C8C9CACBCCCDCECF";

std::vector<std::uint8_t> other_device() {
    std::vector<std::uint8_t> bytes(16);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xC0 + i);
    return bytes;
}

// Where the transfer's device is and where the other one is. The trial runs 0x29, 0x28, 0x2A.
struct TrialBoard {
    const char* name;
    std::uint8_t target;  // the channel a healthy transfer reaches
    std::uint8_t other;   // a channel with another device at the same address (0: none)
};

const TrialBoard kTrialBoards[] = {
    {"SameAddressOnTheFirstAndSecondChannel", 0x29, 0x28},
    {"DeviceOnTheSecondChannelOnly", 0x28, 0x2A},
};

std::string devices_of(const TrialBoard& b) {
    char text[160];
    std::snprintf(text, sizeof text, "smbus=%02X:%02X:00:%s/%02X:%02X:00:%s", b.target, kSlave,
                  kFaultDeviceBytes, b.other, kSlave, kOtherBytes);
    return text;
}

struct TrialTransfer {
    const char* name;
    // The call, judged against the target's device: read results or the bytes it holds.
    CallResult (*call)(const sim::ec::Controller& ec, std::uint8_t target);
};

CallResult written(const sim::ec::Controller& ec, std::uint32_t status, std::uint8_t target,
                   std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> bytes) {
    return write_result(ec, status, EAPI_STATUS_ERROR, target, kSlave, fault_device_after(bytes));
}

const TrialTransfer kTrialTransfers[] = {
    {"ReadByte",
     [](const sim::ec::Controller&, std::uint8_t) {
         std::uint8_t byte = 0xEE;
         const auto status = TaviECSMBusReadByte(kSlave, 0x05, &byte);
         return read_result(status, EAPI_STATUS_ERROR, byte, std::uint8_t{0xB5},
                            std::uint8_t{0xEE});
     }},
    {"WriteByte",
     [](const sim::ec::Controller& ec, std::uint8_t target) {
         return written(ec, TaviECSMBusWriteByte(kSlave, 0x05, 0x5A), target, {{5, 0x5A}});
     }},
    {"ReadWord",
     [](const sim::ec::Controller&, std::uint8_t) {
         std::uint16_t word = 0xEEEE;
         const auto status = TaviECSMBusReadWord(kSlave, 0x06, &word);
         return read_result(status, EAPI_STATUS_ERROR, word, std::uint16_t{0xB7B6},
                            std::uint16_t{0xEEEE});
     }},
    {"WriteBlock",
     [](const sim::ec::Controller& ec, std::uint8_t target) {
         const std::array<std::uint8_t, 3> data{1, 2, 3};
         return written(ec, TaviECSMBusWriteBlock(kSlave, 0x08, data.data(), 3), target,
                        {{8, 1}, {9, 2}, {10, 3}});
     }},
};

struct TrialCase {
    std::string name;
    TrialBoard board;
    TrialTransfer transfer;
};

std::vector<TrialCase> trial_cases() {
    std::vector<TrialCase> cases;
    for (const auto& b : kTrialBoards) {
        for (const auto& t : kTrialTransfers) cases.push_back({std::string(b.name) + t.name, b, t});
    }
    return cases;
}

class EcSmbusChannelTrialUnderFaults : public OnGenerationWithCase<TrialCase> {};

TEST_P(EcSmbusChannelTrialUnderFaults, ReachesTheFirstChannelWithTheDeviceOrFails) {
    const TrialCase& c = test_case();
    const std::string settings = std::string(kChannelItems) + "," + devices_of(c.board);
    const unsigned failed = every_fault_at_every_use(
        [&]() -> sim::ec::Controller& { return board(settings); },
        [&](sim::ec::Controller& ec) {
            CallResult result = c.transfer.call(ec, c.board.target);
            if (result.wrong.empty() &&
                ec.smbus_device_bytes(c.board.other, kSlave, 0, 16) != other_device()) {
                result.wrong = "the other channel's device was written";
            }
            return result;
        });
    EXPECT_GT(failed, 0u);
}

INSTANTIATE_ON_GENERATIONS_WITH_CASES(EcSmbusChannelTrialUnderFaults, kRegisterBlockGenerations,
                                      trial_cases());

}  // namespace
}  // namespace boardlib_test
