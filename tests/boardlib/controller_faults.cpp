/*
 * Makes single controller commands fail and judges how a library call copes. A healthy run on a
 * fresh board supplies the recorded operations, from which come the commands to fault and how
 * often each is used. Every use then gets a run of its own, with the library reset, a new board
 * built and the fault set before the call. The sweeps return how many faulted calls reported
 * failure, so a test can also tell whether the faults were noticed.
 */
#include "tests/boardlib/controller_faults.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <set>
#include <string>

namespace boardlib_test {

namespace {

// The first two are commands written to the index port, the last two are commands inside mailbox
// requests, so uses_of looks for them in different places.
constexpr std::uint8_t kHwRamRead = 0x88;
constexpr std::uint8_t kHwRamWrite = 0x89;
constexpr std::uint8_t kMailboxRamRead = 0x1E;
constexpr std::uint8_t kMailboxRamWrite = 0x1F;

}  // namespace

std::string to_string(const CommandFault& fault) {
    const char* kind = fault.kind == CommandFault::Kind::Silent     ? "silent"
                       : fault.kind == CommandFault::Kind::Rejected ? "rejected"
                                                                    : "refused";
    // The longest text, such as "rejected 88", takes 12 bytes with its terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%s %02X", kind, fault.command);
    return text;
}

// nth counts from 1, like the loops that go up to uses_of().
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

// A refused command is counted among the decoded mailbox requests; the other kinds are counted as
// writes of the command byte to port 0x29A.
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

// Mailbox boards get one fault for each command, refusal, while index-port commands can fail in
// two ways: no answer or a rejection.
std::vector<CommandFault> ram_access_faults(bool mailbox_tables) {
    using Kind = CommandFault::Kind;
    if (mailbox_tables)
        return {{Kind::Refused, kMailboxRamRead}, {Kind::Refused, kMailboxRamWrite}};
    return {{Kind::Silent, kHwRamRead},
            {Kind::Rejected, kHwRamRead},
            {Kind::Silent, kHwRamWrite},
            {Kind::Rejected, kHwRamWrite}};
}

// The sets drop repeated commands and fix the order, so each command is swept once however often
// it was used. Index commands 88 and 89 with mailbox command 1E give five faults: two for each
// index command and one for the mailbox command.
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

// The same function reads both the live memory and a commit record, which makes the two results
// directly comparable. Each lambda holds its own copy of it, so the result may outlive the
// argument.
ChangedState hw_ram_state(std::function<std::vector<std::uint8_t>(const HwRam&)> bytes) {
    return {[bytes](const sim::ec::Controller& ec) { return bytes(hw_ram_of(ec)); },
            [bytes](const sim::ec::CommitRecord& commit) { return bytes(commit.hw); }};
}

namespace {

// The state a change is judged by: running; what a commit would store now; what the last commit
// stored (nothing when the change commits nothing or nothing was committed).
struct SeenState {
    std::vector<std::uint8_t> running;
    std::vector<std::uint8_t> storable;
    std::optional<std::vector<std::uint8_t>> stored;
};

SeenState seen(const sim::ec::Controller& ec, const ChangedState& state) {
    SeenState now{state.running(ec), {}, std::nullopt};
    if (!state.stored) return now;
    // Live memory is put into a made-up commit record, so state.stored can pick out the same bytes
    // it would pick from a real commit.
    sim::ec::CommitRecord as_now;
    for (unsigned i = 0; i < as_now.hw.size(); ++i) {
        as_now.hw[i] = ec.hw_ram(static_cast<std::uint8_t>(i));
        as_now.acpi[i] = ec.acpi_ram(static_cast<std::uint8_t>(i));
    }
    now.storable = state.stored(as_now);
    const auto log = ec.commit_log();
    // An empty log has no last record, so stored stays without a value and means that nothing was
    // committed.
    if (!log.empty()) now.stored = state.stored(log.back());
    return now;
}

// What is wrong with a change's outcome; empty when it is sound.
std::string judge_change(std::uint32_t status, const SeenState& now, const SeenState& before,
                         const SeenState& after, const ChangeSweep& sweep) {
    // A commit that happened is acceptable if it stored what the board held before the change. The
    // comparison is with before.storable, since before.stored has no value on a board that has not
    // committed yet.
    const bool stored_as_before = !now.stored || *now.stored == before.storable;
    switch (status) {
        case 0:
            if (now.running != after.running) return "success, but not as asked";
            // If the healthy run committed nothing, nothing is asked of the stored state here.
            if (after.stored && now.stored != after.stored) return "success, but not stored";
            return "";
        case 0xFFFFF0FF:
            if (!stored_as_before) return "failed as before, but the stored state changed";
            // The running state is compared only for changes that promise to undo themselves; the
            // stored state was checked above in either case.
            if (sweep.failure_puts_back && now.running != before.running) {
                return "failed as before, but the running state changed";
            }
            return "";
        case 0xFFFFFAFE:
            // A commit whose answer was lost may or may not have been taken: the change can only
            // say that the state may be left changed.
            return sweep.second_fault ? "" : "left changed by one fault";
        default:
            return "an unexpected status";
    }
}

}  // namespace

unsigned change_under_every_fault(const ChangeSweep& sweep) {
    reset_library();
    auto& healthy = sweep.fresh_board();
    const auto before = seen(healthy, sweep.state);
    EXPECT_EQ(sweep.change(), 0u) << "healthy";
    const auto after = seen(healthy, sweep.state);
    // With equal states before and after, a change that was lost could not be told from one that
    // worked, and the whole sweep would pass without testing anything.
    EXPECT_NE(after.running, before.running) << "the change changes nothing";
    // A copy, because the trace is still needed after later calls to fresh_board have set up other
    // boards.
    const auto operations = healthy.operations();
    unsigned failed = 0;
    auto faulted = [&](const std::string& where,
                       const std::function<void(sim::ec::Controller&)>& fault) {
        reset_library();
        auto& ec = sweep.fresh_board();
        // Faults are set only once the board is ready, so setting it up cannot use them up or fail
        // because of them.
        fault(ec);
        if (sweep.second_fault) sweep.second_fault(ec);
        const auto status = sweep.change();
        if (status != 0) ++failed;
        EXPECT_EQ(judge_change(status, seen(ec, sweep.state), before, after, sweep), "")
            << where << ", status " << std::hex << status;
    };
    // Run with an empty first fault, to judge what the second one does by itself.
    if (sweep.second_fault) faulted("the second fault alone", [](sim::ec::Controller&) {});
    for (const auto& fault : faults_of_every_command(operations)) {
        // A command used three times gives three runs, failing at its first, second and third use,
        // so each step of the change is interrupted once.
        for (unsigned nth = 1; nth <= uses_of(operations, fault); ++nth) {
            faulted(to_string(fault) + " at use " + std::to_string(nth),
                    [&](sim::ec::Controller& ec) { inject_on_use(ec, fault, nth); });
        }
    }
    reset_library();
    return failed;
}

// Builds the expected 16 bytes from the pattern B0 to BF with the written ones replaced: {{2,
// 0x55}} gives B0 B1 55 B3 and so on. An offset of 16 or more throws.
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
    // After a failure only the status is judged; the device's contents are left out of the verdict
    // because the write may have stopped partway.
    if (status != 0) return {status, status == failure_status ? "" : "an unexpected status"};
    // Sixteen bytes are read back, so expected must hold exactly 16, as fault_device_after
    // returns.
    const auto held = ec.smbus_device_bytes(channel, slave, 0, 16);
    return {status, held == expected ? "" : "the device does not hold what was written"};
}

unsigned every_fault_at_every_use(const std::function<sim::ec::Controller&()>& fresh_board,
                                  const CheckedCall& call) {
    reset_library();
    auto& healthy = fresh_board();
    // The result is ignored because this run only collects the commands; fault_at_every_use checks
    // a healthy call again for each fault.
    call(healthy);
    return fault_at_every_use(fresh_board, faults_of_every_command(healthy.operations()), call);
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
        // Without this check a command that is not used would skip the loop below and count as
        // tested.
        EXPECT_GT(uses, 0u) << to_string(fault) << ": the call never uses the command";
        for (unsigned nth = 1; nth <= uses; ++nth) {
            reset_library();
            auto& ec = fresh_board();
            inject_on_use(ec, fault, nth);
            const CallResult faulted = call(ec);
            EXPECT_EQ(faulted.wrong, "") << to_string(fault) << " at use " << nth << " of " << uses
                                         << ", status " << std::hex << faulted.status;
            // A fault the call gets over, ending in status 0, is not counted.
            if (faulted.status != 0) ++failed;
            // The same board is called again without a reset or a new fault. It must succeed,
            // which shows that the failed call left neither the library nor the controller stuck.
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
