// The index-port protocol: byte steps, RAM spaces on both generations, controller kind, the
// settings commit and its write-back wait, the raw port exports and the PCI configuration read.

#include "boardlib/ec/index_port.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boardlib/api/kelvra.h"
#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/ec/ram_spaces.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::ec;
using boardlib::core::state;
using sim::ec::PortOp;
using sim::ec::R;
using sim::ec::W;

// Each test gets its simulated controller and compares exact port traces, so an extra, missing or
// reordered port access fails it. Tests that build several boards in one body call reset_library()
// before the next board, so that no round starts with the library state of the round before.
class IndexPort : public SimulatedBoard {
  protected:
    // The controller has to be installed before the device is opened, and the trace is cleared
    // last so that operations() holds only the traffic of the test's own calls. A dynamic_table of
    // 1 moves RAM access to the mailbox ports 0x29E and 0x29F.
    sim::ec::Controller& board(const std::string& configuration, std::uint32_t dynamic_table = 0) {
        auto& ec = install_controller(configuration);
        open_device(dynamic_table, 0);
        ec.clear_trace();
        return ec;
    }
};

TEST_F(IndexPort, SelectSendsCommandAndValueAndReadsOneAnswer) {
    auto& ec = board("kind=16");
    EXPECT_TRUE(ECLib_AssignIndex(2, CMD_PWM_SELECT));
    EXPECT_EQ(ec.operations(), (std::vector<PortOp>{W(0x29A, 0x17), W(0x299, 2), R(0x299, 2)}));
    ec.clear_trace();
    EXPECT_FALSE(ECLib_AssignIndex(5, CMD_PWM_SELECT));  // no output 5: answered with 0xFF
    // A refused selection sends the same two writes as a good one; only the answer tells them
    // apart, 2 for output 2 above and 0xFF here.
    EXPECT_EQ(ec.operations(), (std::vector<PortOp>{W(0x29A, 0x17), W(0x299, 5), R(0x299, 0xFF)}));
}

TEST_F(IndexPort, WordGoesHighByteFirstAndOneAnswerIsRead) {
    auto& ec = board("kind=16");
    EXPECT_EQ(ECLib_Write_Word(0x1234), 1);
    EXPECT_EQ(ec.operations(),
              (std::vector<PortOp>{W(0x29A, 0x1A), W(0x299, 0x12), W(0x299, 0x34), R(0x299, 1)}));
}

TEST_F(IndexPort, PwmDutyRoundTripsAndAFailedSelectionLeavesTheCallersByte) {
    board("kind=16");
    EXPECT_TRUE(ECLib_PWM_SetData(1, 0x3C));
    std::uint8_t duty = 0;
    EXPECT_TRUE(ECLib_PWM_GetData(1, duty));
    EXPECT_EQ(duty, 0x3C);
    EXPECT_FALSE(ECLib_PWM_SetData(9, 1));
    // A marker that is neither 0 nor the stored 0x3C, so any write to the caller's byte would
    // show.
    duty = 0x77;
    EXPECT_FALSE(ECLib_PWM_GetData(9, duty));
    EXPECT_EQ(duty, 0x77);
}

// A duty read that gets no answer is no duty of 0: it fails with the caller's byte kept, as a
// failed selection does.
TEST_F(IndexPort, DutyReadThatGetsNoAnswerAfterTheSelectionFails) {
    auto& ec = board("kind=16");
    ASSERT_TRUE(ECLib_PWM_SetData(1, 0x3C));
    // Only the duty read falls silent. The selection before it is still answered, so the failure
    // comes from the second step.
    ec.set_silent_command(CMD_PWM_READ_DUTY, true);
    std::uint8_t duty = 0x77;
    EXPECT_FALSE(ECLib_PWM_GetData(1, duty));
    EXPECT_EQ(duty, 0x77);
}

TEST_F(IndexPort, RamSpacesByIndexCommandsAndByMailbox) {
    for (const std::uint32_t dynamic_table : {0u, 1u}) {
        auto& ec = board("kind=18,fw=11.06.00.00", dynamic_table);
        // Each space gets its own address and value, so a write that lands in the wrong space
        // fails a check below.
        ECLib_HWRAMWrite(0x10, 0xA1);
        EXPECT_TRUE(write_acpi_ram(0x20, 0xB2));
        EXPECT_TRUE(write_extend_ram(0x30, 0xC3));
        EXPECT_EQ(ec.hw_ram(0x10), 0xA1) << dynamic_table;
        EXPECT_EQ(ec.acpi_ram(0x20), 0xB2) << dynamic_table;
        EXPECT_EQ(ec.extend_ram(0x30), 0xC3) << dynamic_table;
        std::uint8_t hw = 0;
        EXPECT_TRUE(read_hw_ram(0x10, hw));
        EXPECT_EQ(hw, 0xA1) << dynamic_table;
        EXPECT_EQ(ECLib_ACPIRAMRead(0x20), 0xB2) << dynamic_table;
        // The trace covers the writes and the reads together: one access through 0x29E or 0x29F is
        // enough to fail the round with table 0, while the round with table 1 needs at least one.
        const auto ops = ec.operations();
        const bool used_mailbox_ports = !on_ports(ops, {0x29E, 0x29F}).empty();
        EXPECT_EQ(used_mailbox_ports, dynamic_table == 1);
        reset_library();
    }
    auto& ec = board("kind=16");
    EXPECT_EQ(ECLib_ACPIRAMRead(0xF8), 0x10);
    EXPECT_EQ(ec.operations(),
              (std::vector<PortOp>{W(0x29A, 0x80), W(0x299, 0xF8), R(0x299, 0x10)}));
    // This read returns the byte itself and has no separate error result, so a lost answer comes
    // back as 0 although the cell holds 0x10.
    ec.set_fault(sim::ec::Fault::NoAnswer);
    EXPECT_EQ(ECLib_ACPIRAMRead(0xF8), 0);
}

// The driver waits a while for each answer byte; the controller's latency is time on its own
// clock, which the driver's wait lets run.
TEST_F(IndexPort, AnswersWithinTheDriversWaitArriveLateOnesAreLost) {
    struct Case {
        unsigned latency_ms;
        std::uint8_t read;
    };
    for (const Case c : {Case{0, 0x10}, Case{20, 0x10}, Case{120, 0}}) {
        auto& ec = board("kind=16,fw=10.00.00.00,latency=" + std::to_string(c.latency_ms));
        const auto start = ec.now_ms();
        EXPECT_EQ(ECLib_ACPIRAMRead(0xF8), c.read) << c.latency_ms;
        // A lower bound on the wait: an answer after 20 ms costs at least 20 ms, while for the one
        // after 120 ms the driver gives up earlier and only 50 ms are required.
        EXPECT_GE(ec.now_ms() - start, std::min(c.latency_ms, 50u)) << c.latency_ms;
        reset_library();
    }
}

TEST_F(IndexPort, ControllerKindByte) {
    struct Case {
        std::uint8_t byte;
        int result;
        std::uint32_t chip_type;
    };
    // The bytes 0x16, 0x18 and 0x28 give chip types 0, 1 and 2 with result 0. Any other byte tried
    // here returns -1 and leaves the preset type 1 alone.
    const Case cases[] = {{0x16, 0, 0}, {0x18, 0, 1}, {0x28, 0, 2}, {0x00, -1, 1}, {0x20, -1, 1}};
    for (const auto& c : cases) {
        auto& ec = board("kind=16");
        ec.set_acpi_ram(0xFB, c.byte);
        state().chip_type = 1;
        EXPECT_EQ(ECLib_GetChipType(), c.result) << int(c.byte);
        EXPECT_EQ(state().chip_type, c.chip_type) << int(c.byte);
        reset_library();
    }
}

TEST_F(IndexPort, HandshakeWantsNinetyFive) {
    auto& ec = board("kind=16");
    EXPECT_TRUE(TaviEC_CheckPlatformExit());
    EXPECT_EQ(ec.operations(), (std::vector<PortOp>{W(0x29A, 0x30), R(0x299, 0x95)}));
    ec.set_handshake(0x94);
    EXPECT_FALSE(TaviEC_CheckPlatformExit());
    ec.set_fault(sim::ec::Fault::NoAnswer);
    EXPECT_FALSE(TaviEC_CheckPlatformExit());
}

TEST_F(IndexPort, WriteBackWaitGivesUpAfterThirtyBusyPolls) {
    struct Case {
        unsigned busy_polls;
        bool idle;
        std::uint64_t waited_ms;
    };
    // Each busy poll costs 100 ms. With 29 busy polls the 30th finds the EEPROM idle after 2900
    // ms; with 30 the wait has used up its polls and fails after 3000 ms.
    const Case cases[] = {{0, true, 0}, {29, true, 2900}, {30, false, 3000}};
    for (const auto& c : cases) {
        auto& ec = board("kind=16,writeback=" + std::to_string(c.busy_polls));
        ASSERT_TRUE(ECLib_Write_Byte(CMD_EEPROM_COMMIT, COMMIT_FAN));
        // The commit's own answer is taken before the clock is read, so the measured time holds
        // the status polls alone.
        ASSERT_TRUE(read_and_drop_answer());
        const auto start = ec.now_ms();
        EXPECT_EQ(ECLib_Check_All_Write_Back_Status(), c.idle) << c.busy_polls;
        EXPECT_EQ(ec.now_ms() - start, c.waited_ms) << c.busy_polls;
        reset_library();
    }
}

// A status poll that gets no answer is not an idle EEPROM: the wait goes on, and a controller
// that never answers ends it as a busy one does.
TEST_F(IndexPort, WriteBackWaitCountsAnUnansweredPollAsBusy) {
    auto& ec = board("kind=16");
    ec.set_silent_command(CMD_EEPROM_STATUS, true);
    const auto start = ec.now_ms();
    EXPECT_FALSE(ECLib_Check_All_Write_Back_Status());
    // Not an exact time, unlike the busy case: waiting for each missing answer may add to the
    // pauses between polls.
    EXPECT_GE(ec.now_ms() - start, 3000u);
    std::size_t polls = 0;
    // Polls are counted by their command write, since a silent command leaves no answer to count.
    for (const auto& op : ec.operations()) polls += op == W(0x29A, CMD_EEPROM_STATUS) ? 1 : 0;
    EXPECT_EQ(polls, 30u);
}

TEST_F(IndexPort, CommitThatTheControllerRefusesIsAFailure) {
    struct Case {
        const char* configuration;
        std::uint32_t dynamic_table;
        bool refuse;
    };
    const Case cases[] = {
        {"kind=16,fw=10.00.00.00", 0, false},
        {"kind=16,fw=10.00.00.00", 0, true},
        {"kind=18,fw=11.06.00.00", 1, false},
        {"kind=18,fw=11.06.00.00", 1, true},
    };
    for (const auto& c : cases) {
        auto& ec = board(c.configuration, c.dynamic_table);
        ec.set_refuse_commit(c.refuse);
        EXPECT_EQ(ECLib_Write_EEPROM_Control(COMMIT_PWM), !c.refuse)
            << c.configuration << (c.refuse ? " refusing" : "");
        // The controller's record must agree with the returned result: a refused commit leaves the
        // list empty, an accepted one appears exactly once.
        EXPECT_EQ(ec.commits(),
                  c.refuse ? std::vector<std::uint8_t>{} : std::vector<std::uint8_t>{COMMIT_PWM});
        reset_library();
    }
}

TEST_F(IndexPort, MailboxCommitWantsConfigurationStatusThreeWithBitSixIgnored) {
    // The mask 0xBF clears bit 6, so 0x43 becomes 0x03 and passes like 0x03 itself. 0x02 lacks a
    // needed bit and 0x07 has one too many outside bit 6, so both fail.
    for (const std::uint8_t status : {0x03, 0x43, 0x02, 0x07}) {
        auto& ec = board("kind=18,fw=11.06.00.00", 1);
        // The handler answers by changing the 48-byte buffer in place, and puts the status in byte
        // 3 only when byte 2 of the request is 0.
        ec.on_mailbox_command(0x21, [status](std::array<std::uint8_t, 48>& r) -> std::uint8_t {
            if (r[2] == 0) r[3] = status;
            r[47] = 0;
            return 1;
        });
        EXPECT_EQ(ECLib_Write_EEPROM_Control(COMMIT_BOARD_CONFIG), (status & 0xBF) == 3)
            << int(status);
        reset_library();
    }
}

TEST_F(IndexPort, RawPortExportsReachThePortsOnceTheDeviceIsOpen) {
    // Opened through the public EApiLibInitialize instead of board(), because the test follows the
    // exports across initialisation and uninitialisation.
    auto& ec = install_controller("kind=16,fw=10.00.00.00");
    ASSERT_EQ(EApiLibInitialize(), 0u);
    ec.clear_trace();
    std::uint32_t value = 0;
    EXPECT_EQ(EC_WriteIO(0x29E, 5), 1u);
    EXPECT_EQ(EC_ReadIO(0x29E, &value), 1u);
    EXPECT_EQ(value, 5u);
    // A null pointer is turned down before any port is touched, which is why the trace below holds
    // just one write and one read.
    EXPECT_EQ(EC_ReadIO(0x29E, nullptr), 0xFFFFF0FFu);
    EXPECT_EQ(ec.operations(), (std::vector<PortOp>{W(0x29E, 5), R(0x29E, 5)}));
    ASSERT_EQ(EApiLibUnInitialize(), 0u);
    // With the library closed the export returns 0, where success is 1.
    EXPECT_EQ(EC_ReadIO(0x29E, &value), 0u);
}

TEST_F(IndexPort, PciConfigurationAddressAndGraphicsBaseAddress) {
    using namespace boardlib::driver;
    // Bit 31 enables the access, the bus starts at bit 16, the device at bit 11 and the function
    // at bit 8. Device 2 gives 0x1000, and register 0x10 completes 0x80001010.
    EXPECT_EQ(ECLib_ComputePciConfigAdd(0, 2, 0, 0x10), 0x80001010u);
    // The two low register bits are dropped, so 0x13 addresses the dword at 0x10.
    EXPECT_EQ(ECLib_ComputePciConfigAdd(0, 2, 0, 0x13), 0x80001010u);
    EXPECT_EQ(ECLib_ComputePciConfigAdd(1, 31, 7, 0xFF), 0x8001FFFCu);
    auto& ec = board("kind=16");
    std::uint32_t id = 0;
    ASSERT_TRUE(ECLib_ReadPciConfig(0, 2, 0, 0, id));
    EXPECT_EQ(id, 0x00468086u);
    // The address must be written to 0xCF8 first, since it selects what the read from 0xCFC
    // returns.
    EXPECT_EQ(ec.operations(), (std::vector<PortOp>{W(0xCF8, 0x80001000), R(0xCFC, 0x00468086)}));
    std::uint32_t base = 0;
    ASSERT_TRUE(ECLib_GetPciDeviceBar(base));
    EXPECT_EQ(base, 0xFE000000u);
    // Finding the base address also records the slot of the matching device in the shared library
    // state.
    EXPECT_EQ(state().pci_match.pci_slot, 2);
}

TEST_F(IndexPort, PhysicalMemoryAccessWorksOnTheContainingDword) {
    using namespace boardlib::driver;
    auto& ec = board("kind=16");
    ec.write_memory(0x1000, 0x44332211);
    std::uint32_t value = 0;
    // Modes 1 and 2 read a byte and a word, 4 and 5 write them. Address 0x1002 is offset 2 in the
    // dword at 0x1000, so 0x44332211 shifted right by 16 gives the word 0x4433 and the byte 0x33.
    ASSERT_TRUE(ECLib_MemoryReadWrite(value, 1, 0x1002));
    EXPECT_EQ(value, 0x33u);
    ASSERT_TRUE(ECLib_MemoryReadWrite(value, 2, 0x1002));
    EXPECT_EQ(value, 0x4433u);
    value = 0xAB;
    ASSERT_TRUE(ECLib_MemoryReadWrite(value, 4, 0x1002));
    // A byte write must keep the other three bytes of the dword: only 0x33 turns into 0xAB.
    EXPECT_EQ(ec.read_memory(0x1000), 0x44AB2211u);
    value = 0xCDEF;
    ASSERT_TRUE(ECLib_MemoryReadWrite(value, 5, 0x1000));
    // The word write replaces the low half and keeps 0x44AB from the step before.
    EXPECT_EQ(ec.read_memory(0x1000), 0x44ABCDEFu);
}

}  // namespace
}  // namespace boardlib_test
