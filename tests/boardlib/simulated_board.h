#pragma once
// Test equipment: a simulated controller that the library under test opens (KELVRA_EC_SIM),
// with the library's process-wide state put back between tests.

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "boardlib/api/kelvra.h"
#include "sim/ec/controller.h"
#include "sim/ec/port_trace.h"

namespace sim::ec {
inline void PrintTo(const PortOp& op, std::ostream* out) {
    *out << to_string(op);
}
}  // namespace sim::ec

namespace boardlib_test {

// Puts the library back to its state at load: not initialised, no device, kind 1.
void reset_library();

// Installs a fresh simulated controller for this configuration text and points KELVRA_EC_SIM
// at it, so that the next open of the device finds it.
sim::ec::Controller& install_controller(const std::string& configuration);

// Opens the device on the installed controller without initialising the library, with the
// transport flags given, for tests of the protocol layers.
void open_device(std::uint32_t dynamic_table, std::uint32_t ite_mailbox);

// The operations of the trace that touch the given ports, in order.
std::vector<sim::ec::PortOp> on_ports(const std::vector<sim::ec::PortOp>& operations,
                                      std::initializer_list<std::uint16_t> ports);

// The values written to one mailbox register through its index and data ports, in order.
std::vector<std::uint32_t> writes_to_mailbox_register(
    const std::vector<sim::ec::PortOp>& operations, std::uint8_t reg);

// One mailbox request as the trace shows it: the registers written since the previous command
// (the last value of each), then the command written to register 0.
struct MailboxRequest {
    std::uint8_t command = 0;
    std::map<std::uint8_t, std::uint32_t> registers;
};

// The mailbox requests of a trace, in order, whether the registers were reached through the
// mailbox ports (0x29E/0x29F) or through the command port (0x50 + register, then the value on
// 0x299).
std::vector<MailboxRequest> mailbox_requests(const std::vector<sim::ec::PortOp>& operations);

std::string describe(const std::vector<sim::ec::PortOp>& operations);

class SimulatedBoard : public ::testing::Test {
  protected:
    void SetUp() override { reset_library(); }
    void TearDown() override;
};

// The controller generations the library tells apart: index-port or mailbox kind, old or new
// firmware (RAM, tables and the board EEPROM by index commands or through the mailbox), and
// the command-port kind.
struct BoardGeneration {
    const char* name;
    const char* configuration;
    bool mailbox_tables;  // dynamic_table 1
};

inline constexpr BoardGeneration kEveryGeneration[] = {
    {"IndexPortOldFirmware", "kind=16,fw=10.00.00.00", false},
    {"IndexPortNewFirmware", "kind=16,fw=11.06.00.00", true},
    {"MailboxOldFirmware", "kind=18,fw=11.05.00.00", false},
    {"MailboxNewFirmware", "kind=18,fw=11.06.00.00", true},
    {"CommandPort", "kind=28,fw=12.00.00.00", true},
};

// The generations whose RAM, item tables and board EEPROM go through the mailbox (true) or
// through index commands (false).
std::vector<BoardGeneration> generations_with_mailbox_tables(bool mailbox_tables);

inline void PrintTo(const BoardGeneration& generation, std::ostream* out) {
    *out << generation.configuration;
}

// Installs the generation's controller with further settings and initialises the library; the
// trace starts after the initialisation.
sim::ec::Controller& initialised_board(const BoardGeneration& generation,
                                       const std::string& settings = {});

// A simulated board of each generation, initialised.
class OnEveryGeneration : public SimulatedBoard,
                          public ::testing::WithParamInterface<BoardGeneration> {
  protected:
    sim::ec::Controller& board(const std::string& settings = {}) {
        return initialised_board(GetParam(), settings);
    }
    bool mailbox_tables() const { return GetParam().mailbox_tables; }
};

std::string generation_name(const ::testing::TestParamInfo<BoardGeneration>& info);

#define INSTANTIATE_ON_EVERY_GENERATION(suite) \
    INSTANTIATE_TEST_SUITE_P(Kelvra, suite, ::testing::ValuesIn(kEveryGeneration), generation_name)

// A simulated board of each generation with each case of a table (a struct with a `name`), so
// that every pair is a test of its own and long sweeps run side by side.
template <class Case>
class OnGenerationWithCase
    : public SimulatedBoard,
      public ::testing::WithParamInterface<std::tuple<BoardGeneration, Case>> {
  protected:
    const BoardGeneration& generation() const { return std::get<0>(this->GetParam()); }
    const Case& test_case() const { return std::get<1>(this->GetParam()); }
    sim::ec::Controller& board(const std::string& settings = {}) {
        return initialised_board(generation(), settings);
    }
    bool mailbox_tables() const { return generation().mailbox_tables; }
};

template <class Case>
std::string generation_and_case_name(
    const ::testing::TestParamInfo<std::tuple<BoardGeneration, Case>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

#define INSTANTIATE_ON_GENERATIONS_WITH_CASES(suite, generations, cases)                  \
    INSTANTIATE_TEST_SUITE_P(                                                             \
        Kelvra, suite,                                                                    \
        ::testing::Combine(::testing::ValuesIn(generations), ::testing::ValuesIn(cases)), \
        generation_and_case_name<std::decay_t<decltype(*std::begin(cases))>>)

}  // namespace boardlib_test
