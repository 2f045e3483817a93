#pragma once
// Test equipment of the controller's SMBus and I2C channels: boards whose item tables carry the
// four channels, the controller generations by transport, and what the trace shows of them.

#include <string>
#include <vector>

#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {

// Channels 0x28, 0x29, 0x2A and 0x2F on hardware pins 0x0A to 0x0D.
inline constexpr const char* kChannelItems = "devices=28:0A/29:0B/2A:0C/2F:0D";
inline constexpr std::uint8_t kPin28 = 0x0A;
inline constexpr std::uint8_t kPin29 = 0x0B;
inline constexpr std::uint8_t kPin2A = 0x0C;
inline constexpr std::uint8_t kPin2F = 0x0D;

// The generations that have a controller SMBus and I2C: the index-port kind drives the
// register block, the mailbox kind one mailbox transfer per transfer.
inline constexpr BoardGeneration kRegisterBlockGenerations[] = {
    {"IndexPortOldFirmware", "kind=16,fw=10.00.00.00", false},
    {"IndexPortNewFirmware", "kind=16,fw=11.06.00.00", true},
};
inline constexpr BoardGeneration kMailboxGenerations[] = {
    {"MailboxOldFirmware", "kind=18,fw=11.05.00.00", false},
    {"MailboxNewFirmware", "kind=18,fw=11.06.00.00", true},
};
inline constexpr const char* kCommandPortBoard = "kind=28,fw=12.00.00.00";

// An initialised board of the parameter's generation with the channels and further settings.
class OnChannelBoard : public SimulatedBoard,
                       public ::testing::WithParamInterface<BoardGeneration> {
  protected:
    sim::ec::Controller& board(const std::string& settings = {});
};

// The data bytes sent after each index-port command `command`, in order.
std::vector<std::uint32_t> index_command_data(const std::vector<sim::ec::PortOp>& operations,
                                              std::uint8_t command);

// The chipset SMBus requests of a trace.
std::vector<sim::ec::PortOp> chipset_requests(const std::vector<sim::ec::PortOp>& operations);

}  // namespace boardlib_test
