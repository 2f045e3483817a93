#include "tests/boardlib/controller_faults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace boardlib_test {

namespace {

constexpr std::uint8_t kHwRamRead = 0x88;
constexpr std::uint8_t kHwRamWrite = 0x89;
constexpr std::uint8_t kMailboxRamRead = 0x1E;
constexpr std::uint8_t kMailboxRamWrite = 0x1F;

}  // namespace

std::string to_string(const CommandFault& fault) {
    const char* kind = fault.kind == CommandFault::Kind::Silent     ? "silent"
                       : fault.kind == CommandFault::Kind::Rejected ? "rejected"
                                                                    : "refused";
    char text[32];
    std::snprintf(text, sizeof text, "%s %02X", kind, fault.command);
    return text;
}

void inject_on_use(sim::ec::Controller& ec, const CommandFault& fault, unsigned nth) {
    switch (fault.kind) {
        case CommandFault::Kind::Silent:
            ec.silence_command_on_use(fault.command, nth);
            break;
        case CommandFault::Kind::Rejected:
            ec.reject_command_on_use(fault.command, nth);
            break;
        case CommandFault::Kind::Refused:
            ec.refuse_mailbox_command_on_use(fault.command, nth);
            break;
    }
}

unsigned uses_of(const std::vector<sim::ec::PortOp>& operations, const CommandFault& fault) {
    unsigned uses = 0;
    if (fault.kind == CommandFault::Kind::Refused) {
        for (const auto& request : mailbox_requests(operations)) {
            if (request.command == fault.command) ++uses;
        }
        return uses;
    }
    for (const auto& op : operations) {
        if (op == sim::ec::W(0x29A, fault.command)) ++uses;
    }
    return uses;
}

std::vector<CommandFault> ram_access_faults(bool mailbox_tables) {
    using Kind = CommandFault::Kind;
    if (mailbox_tables)
        return {{Kind::Refused, kMailboxRamRead}, {Kind::Refused, kMailboxRamWrite}};
    return {{Kind::Silent, kHwRamRead},
            {Kind::Rejected, kHwRamRead},
            {Kind::Silent, kHwRamWrite},
            {Kind::Rejected, kHwRamWrite}};
}

std::vector<CommandFault> faults_of_every_command(const std::vector<sim::ec::PortOp>& operations) {
    std::set<std::uint8_t> index_commands, mailbox_commands;
    for (const auto& op : operations) {
        if (op.kind == sim::ec::PortOp::Kind::Write && op.port == 0x29A) {
            index_commands.insert(static_cast<std::uint8_t>(op.value));
        }
    }
    for (const auto& request : mailbox_requests(operations))
        mailbox_commands.insert(request.command);
    std::vector<CommandFault> faults;
    for (const auto command : index_commands) {
        faults.push_back({CommandFault::Kind::Silent, command});
        faults.push_back({CommandFault::Kind::Rejected, command});
    }
    for (const auto command : mailbox_commands) {
        faults.push_back({CommandFault::Kind::Refused, command});
    }
    return faults;
}

HwRam hw_ram_of(const sim::ec::Controller& ec) {
    HwRam hw{};
    for (unsigned i = 0; i < hw.size(); ++i) hw[i] = ec.hw_ram(static_cast<std::uint8_t>(i));
    return hw;
}

unsigned change_under_every_fault(const std::function<sim::ec::Controller&()>& fresh_board,
                                  const std::function<std::uint32_t()>& change,
                                  const ChangedState& state) {
    reset_library();
    auto& healthy = fresh_board();
    const auto before = state(hw_ram_of(healthy));
    EXPECT_EQ(change(), 0u) << "healthy";
    const auto after = state(hw_ram_of(healthy));
    EXPECT_NE(after, before) << "the change changes nothing";
    const auto operations = healthy.operations();
    unsigned failed = 0;
    for (const auto& fault : faults_of_every_command(operations)) {
        for (unsigned nth = 1; nth <= uses_of(operations, fault); ++nth) {
            reset_library();
            auto& ec = fresh_board();
            inject_on_use(ec, fault, nth);
            const auto status = change();
            const std::string where = to_string(fault) + " at use " + std::to_string(nth);
            if (status == 0) {
                EXPECT_EQ(state(hw_ram_of(ec)), after) << where;
                continue;
            }
            ++failed;
            EXPECT_EQ(status, 0xFFFFF0FFu) << where;
            EXPECT_EQ(state(hw_ram_of(ec)), before) << where;
            const auto log = ec.commit_log();
            if (!log.empty()) {
                EXPECT_EQ(state(log.back().hw), before) << where;
            }
        }
    }
    reset_library();
    return failed;
}

std::vector<std::uint8_t> fault_device_after(
    std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> written) {
    std::vector<std::uint8_t> bytes(16);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xB0 + i);
    for (const auto& [at, value] : written) bytes.at(at) = value;
    return bytes;
}

CallResult write_result(const sim::ec::Controller& ec, std::uint32_t status,
                        std::uint32_t failure_status, std::uint8_t channel, std::uint8_t slave,
                        const std::vector<std::uint8_t>& expected) {
    if (status != 0) return {status, status == failure_status ? "" : "an unexpected status"};
    const auto held = ec.smbus_device_bytes(channel, slave, 0, 16);
    return {status, held == expected ? "" : "the device does not hold what was written"};
}

unsigned fault_at_every_use(const std::function<sim::ec::Controller&()>& fresh_board,
                            const std::vector<CommandFault>& faults, const CheckedCall& call) {
    unsigned failed = 0;
    for (const auto& fault : faults) {
        reset_library();
        auto& healthy = fresh_board();
        const CallResult first = call(healthy);
        EXPECT_EQ(first.status, 0u) << "healthy: " << first.wrong;
        EXPECT_EQ(first.wrong, "") << "healthy";
        const unsigned uses = uses_of(healthy.operations(), fault);
        EXPECT_GT(uses, 0u) << to_string(fault) << ": the call never uses the command";
        for (unsigned nth = 1; nth <= uses; ++nth) {
            reset_library();
            auto& ec = fresh_board();
            inject_on_use(ec, fault, nth);
            const CallResult faulted = call(ec);
            EXPECT_EQ(faulted.wrong, "") << to_string(fault) << " at use " << nth << " of " << uses
                                         << ", status " << std::hex << faulted.status;
            if (faulted.status != 0) ++failed;
            const CallResult after = call(ec);
            EXPECT_EQ(after.status, 0u) << "the call after " << to_string(fault) << " at use "
                                        << nth << ": " << after.wrong;
            EXPECT_EQ(after.wrong, "")
                << "the call after " << to_string(fault) << " at use " << nth;
        }
    }
    reset_library();
    return failed;
}

}  // namespace boardlib_test
