#pragma once
// Test equipment: one fault of the simulated controller at a chosen use of a chosen command (a
// silent or rejected index-port command, a refused mailbox command), and a driver that puts it
// at every use a healthy call makes of the command, on a fresh board each time.

#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {

struct CommandFault {
    enum class Kind { Silent, Rejected, Refused };
    Kind kind;
    std::uint8_t command;
};

std::string to_string(const CommandFault& fault);
inline void PrintTo(const CommandFault& fault, std::ostream* out) {
    *out << to_string(fault);
}

// Makes the controller fault the command on its nth use from now (1: the next one).
void inject_on_use(sim::ec::Controller& ec, const CommandFault& fault, unsigned nth);

// How often the operations use the fault's command: index-port command bytes written to the
// command port, or mailbox requests with the command.
unsigned uses_of(const std::vector<sim::ec::PortOp>& operations, const CommandFault& fault);

// The faults of the controller's RAM accesses: the HW-RAM read and write commands silent or
// rejected on the index port, the RAM requests refused through the mailbox.
std::vector<CommandFault> ram_access_faults(bool mailbox_tables);

// Every fault of every command the operations use: each index-port command byte written to the
// command port silent and rejected, each mailbox request's command refused.
std::vector<CommandFault> faults_of_every_command(const std::vector<sim::ec::PortOp>& operations);

// A call's status and what it did wrong, checked by the call itself: `wrong` is empty when the
// call was sound (a success with the device's own data and the controller as a healthy call
// leaves it, or a failure with the caller's buffer untouched).
struct CallResult {
    std::uint32_t status;
    std::string wrong;
};
using CheckedCall = std::function<CallResult(sim::ec::Controller&)>;

// For each fault and each use of its command that a healthy call makes: a fresh board from
// `fresh_board` (library reset and initialised), the fault at that use, the call, which must be
// sound, then the call again without a fault, which must succeed. Returns the number of faulted
// calls that failed.
unsigned fault_at_every_use(const std::function<sim::ec::Controller&()>& fresh_board,
                            const std::vector<CommandFault>& faults, const CheckedCall& call);

// The same with every fault of every command that a healthy call on a fresh board makes.
unsigned every_fault_at_every_use(const std::function<sim::ec::Controller&()>& fresh_board,
                                  const CheckedCall& call);

// HW RAM as the controller holds it now, and the part of it that a change under test writes.
using HwRam = std::array<std::uint8_t, 256>;
HwRam hw_ram_of(const sim::ec::Controller& ec);

// What a change under test sets: as the controller runs it now, and as a commit stored it
// (`stored` empty for a change that commits nothing).
struct ChangedState {
    std::function<std::vector<std::uint8_t>(const sim::ec::Controller&)> running;
    std::function<std::vector<std::uint8_t>(const sim::ec::CommitRecord&)> stored;
};
// A committed state that lives in HW RAM: the same bytes both ways.
ChangedState hw_ram_state(std::function<std::vector<std::uint8_t>(const HwRam&)> bytes);

// A change of the controller's settings under one fault at every use of every command that a
// healthy change makes, each on a fresh board.
struct ChangeSweep {
    std::function<sim::ec::Controller&()> fresh_board;  // library reset and initialised
    std::function<std::uint32_t()> change;              // the change; its status
    ChangedState state;
    // Put on each faulted board besides the fault, and once alone: a second fault. A failure may
    // then also answer EAPI_STATUS_WRITE_ERROR, with the state left changed.
    std::function<void(sim::ec::Controller&)> second_fault = {};
    // A failed change leaves the running state as before (it puts back what it wrote), or, for a
    // change that has nothing to put back, only the stored one.
    bool failure_puts_back = true;
};

// Each change succeeds with the state that a healthy change leaves (the last commit holding it),
// or fails with EAPI_STATUS_ERROR and the state as before: running (see failure_puts_back) and
// stored. Returns the number of changes that failed.
unsigned change_under_every_fault(const ChangeSweep& sweep);

// The device of the transfer tests under faults: sixteen bytes B0 to BF from register 0.
inline constexpr const char* kFaultDeviceBytes = "B0B1B2B3B4B5B6B7B8B9BABBBCBDBEBF";
// Those bytes with some written: register, value.
std::vector<std::uint8_t> fault_device_after(
    std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> written = {});

// A write to the device at `slave` on `channel`: on success it holds exactly `expected` from
// register 0; a failure must have the export's failure status.
CallResult write_result(const sim::ec::Controller& ec, std::uint32_t status,
                        std::uint32_t failure_status, std::uint8_t channel, std::uint8_t slave,
                        const std::vector<std::uint8_t>& expected);

// A read into the caller's bytes: on success the device's bytes, on failure (with the export's
// failure status) the caller's own.
template <class Bytes>
CallResult read_result(std::uint32_t status, std::uint32_t failure_status, const Bytes& got,
                       const Bytes& expected, const Bytes& untouched) {
    if (status == 0) return {status, got == expected ? "" : "wrong data"};
    if (status != failure_status) return {status, "an unexpected status"};
    return {status, got == untouched ? "" : "the caller's buffer was changed"};
}

}  // namespace boardlib_test
