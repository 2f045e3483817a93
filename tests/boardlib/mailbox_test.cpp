// The mailbox: register access on both paths, the two request engines and their size rules,
// and the EEPROM page read through the buffer RAM.

#include <gtest/gtest.h>

#include "boardlib/ec/eeprom_pages.h"
#include "boardlib/ec/mailbox_engine.h"
#include "boardlib/ec/mailbox_requests.h"
#include "boardlib/ec/mailbox_smbus.h"
#include "boardlib/ec/ram_spaces.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::ec;
using sim::ec::PortOp;
using sim::ec::R;
using sim::ec::W;

// Register access on this path is a pair: the register number goes to the index port, then the
// value is read from or written to the data port. The traces below list both halves, so the index
// write may not be dropped even when the same register is used twice running.
constexpr std::uint16_t kIndex = 0x29E;
constexpr std::uint16_t kData = 0x29F;

class MailboxTest : public SimulatedBoard {
  protected:
    // Clears the trace last, so that operations() holds only what the test itself causes and not
    // the traffic of opening the device.
    sim::ec::Controller& board(const std::string& configuration = "kind=18,fw=11.06.00.00") {
        auto& controller = install_controller(configuration);
        open_device(1, 0);
        controller.clear_trace();
        return controller;
    }
};

TEST_F(MailboxTest, HwRamReadWritesParameterAddressLengthAndCommandThenReadsRegisterFour) {
    auto& ec = board();
    // HW-RAM 0x52 holds the interrupt number once the library initialised; set it by hand.
    ec.set_mailbox_register(0, 0);
    // Stores the byte the read below expects. The one counted write byte, address 0x52, goes to
    // register 3; the one extra byte, 0x0B, follows it in register 4.
    mbox_request rq = make_request(MBOX_CMD_ECRAM_WRITE, BANK_HW);
    rq.rq_write_count = 1;
    rq.rq_data[0] = 0x52;
    rq.rq_length = 1;
    rq.rq_data[1] = 0x0B;
    ASSERT_EQ(ECLib_mbox_write(rq), 1);
    ec.clear_trace();

    std::uint8_t value = 0;
    ASSERT_TRUE(ECLib_read_ecram(BANK_HW, 0x52, value));
    EXPECT_EQ(value, 0x0B);
    // The value comes from register 4 because the address still occupies register 3: extra bytes
    // start after the counted ones. Register 0 is polled twice, before the parameters and after
    // the command, and the status in register 1 is read before any data.
    const std::vector<PortOp> expected{
        W(kIndex, 0),  R(kData, 0),     // ready
        W(kIndex, 2),  W(kData, 2),     // bank
        W(kIndex, 3),  W(kData, 0x52),  // address
        W(kIndex, 47), W(kData, 1),     // one extra byte
        W(kIndex, 0),  W(kData, 0x1E),  // command
        W(kIndex, 0),  R(kData, 0),     // done
        W(kIndex, 1),  R(kData, 1),     // status
        W(kIndex, 4),  R(kData, 0x0B),  // the value
    };
    EXPECT_EQ(ec.operations(), expected) << describe(ec.operations());
}

TEST_F(MailboxTest, ExtraBytesCountedByTheLengthRegisterFollowTheReadBytes) {
    auto& ec = board();
    // The request leaves rq_length alone, so the number of extra bytes comes from the 3 that the
    // handler leaves in register 47. Two counted bytes come from registers 3 and 4, then three
    // more from 5 to 7, which fill rq_data[0] to rq_data[4] without a gap.
    ec.on_mailbox_command(0x70, [](std::array<std::uint8_t, 48>& r) -> std::uint8_t {
        for (std::uint8_t i = 3; i <= 7; ++i) r[i] = static_cast<std::uint8_t>(0xA0 + i);
        r[47] = 3;
        return 1;
    });
    mbox_request rq = make_request(0x70, 0);
    rq.rq_read_count = 2;
    ASSERT_EQ(ECLib_mbox_read(rq), 1);
    EXPECT_EQ(rq.rq_data[0], 0xA3);
    EXPECT_EQ(rq.rq_data[1], 0xA4);
    EXPECT_EQ(rq.rq_data[2], 0xA5);
    EXPECT_EQ(rq.rq_data[3], 0xA6);
    EXPECT_EQ(rq.rq_data[4], 0xA7);
}

TEST_F(MailboxTest, ParameterAndLengthRegistersAreReadBackWhenAsked) {
    auto& ec = board();
    // The handler changes register 2 on both calls. Only the request with rq_read_parameter set
    // takes over 0x99; the plain one keeps the 0x10 it was sent with. Register 47 is zeroed so
    // that no extra bytes follow.
    ec.on_mailbox_command(0x73, [](std::array<std::uint8_t, 48>& r) -> std::uint8_t {
        r[2] = 0x99;
        r[3] = 0x42;
        r[47] = 0;
        return 1;
    });
    mbox_request rq = make_request(0x73, 0x10);
    rq.rq_read_parameter = 1;
    rq.rq_read_count = 1;
    ASSERT_EQ(ECLib_mbox_read(rq), 1);
    EXPECT_EQ(rq.rq_parameter, 0x99);
    EXPECT_EQ(rq.rq_data[0], 0x42);
    mbox_request plain = make_request(0x73, 0x10);
    ASSERT_EQ(ECLib_mbox_read(plain), 1);
    EXPECT_EQ(plain.rq_parameter, 0x10);
}

// The data registers are 3 to 46: 44 of them. A request that needs more fails.
TEST_F(MailboxTest, EnginesAcceptAtMostFortyFourDataRegisters) {
    struct Case {
        std::uint8_t write_count, read_count, extra;
        int read_result;
    };
    // The limit applies to the sum of written, read and extra bytes, not to each count: 1+1+42 is
    // 44 and passes, while 1+1+43 is 45 and gives 0. Both engines must agree, so read_result is
    // also what the write is checked against.
    const Case cases[] = {
        {1, 1, 42, 1},  // 44 registers
        {1, 1, 43, 0},  // 45
        {2, 2, 42, 0},  // 46
        {0, 0, 44, 1}, {0, 0, 45, 0},
    };
    auto& ec = board();
    for (const auto& c : cases) {
        ec.on_mailbox_command(0x71,
                              [](std::array<std::uint8_t, 48>&) -> std::uint8_t { return 1; });
        mbox_request rq = make_request(0x71, 0);
        rq.rq_write_count = c.write_count;
        rq.rq_read_count = c.read_count;
        rq.rq_length = c.extra;
        EXPECT_EQ(ECLib_mbox_read(rq), c.read_result)
            << int(c.write_count) << "+" << int(c.read_count) << "+" << int(c.extra);
        mbox_request wr = make_request(0x71, 0);
        wr.rq_write_count = c.write_count;
        wr.rq_read_count = c.read_count;
        wr.rq_length = c.extra;
        EXPECT_EQ(ECLib_mbox_write(wr), c.read_result)
            << int(c.write_count) << "+" << int(c.read_count) << "+" << int(c.extra);
    }
    // Here the write count alone is past the limit, with no read or extra bytes to push it over.
    mbox_request too_many = make_request(0x71, 0);
    too_many.rq_write_count = 45;
    EXPECT_EQ(ECLib_mbox_write(too_many), 0);
}

TEST_F(MailboxTest, ADifferingStatusComesBackAsItselfAndCountsAsFailure) {
    auto& ec = board();
    ec.on_mailbox_command(0x72, [](std::array<std::uint8_t, 48>&) -> std::uint8_t { return 0x80; });
    mbox_request rq = make_request(0x72, 0);
    // The read engine hands back the status byte, so a failure can be nonzero and callers have to
    // compare with 1 rather than test for truth. The write engine turns the same status into 0.
    EXPECT_EQ(ECLib_mbox_read(rq), 0x80);
    mbox_request wr = make_request(0x72, 0);
    EXPECT_EQ(ECLib_mbox_write(wr), 0);
}

TEST_F(MailboxTest, ClassSizedWriteForASmbusChannelFailsBeforeTheCommand) {
    auto& ec = board();
    // The channel number has already gone into register 2 when the call fails, but register 0 is
    // not written afterwards, so the controller starts nothing.
    EXPECT_FALSE(ECLib_Set_Pin_State(1, 0x28));
    const auto ops = ec.operations();
    // Only the ready wait and the parameter: no data register, no command.
    const std::vector<PortOp> expected{W(kIndex, 0), R(kData, 0), W(kIndex, 2), W(kData, 0x28)};
    EXPECT_EQ(ops, expected) << describe(ops);
}

TEST_F(MailboxTest, ClassSizedWriteForAGpioPinWritesOneDataByteThenTheCommand) {
    auto& ec = board();
    ASSERT_TRUE(ECLib_Set_Pin_State(1, 0x10));
    const auto ops = ec.operations();
    // Only the sequence up to the command is pinned; the completion polls after it are left open.
    // The size check must come first, or begin() + head.size() could run past the end of ops.
    const std::vector<PortOp> head{W(kIndex, 0), R(kData, 0), W(kIndex, 2), W(kData, 0x10),
                                   W(kIndex, 3), W(kData, 1), W(kIndex, 0), W(kData, 0x12)};
    ASSERT_GE(ops.size(), head.size());
    EXPECT_EQ(std::vector<PortOp>(ops.begin(), ops.begin() + head.size()), head) << describe(ops);
    EXPECT_EQ(ec.gpio_level(0), 1);
}

TEST_F(MailboxTest, CommandPathReachesRegistersThroughA0AndFiftyPlusOffset) {
    auto& ec = board("kind=28,fw=12.00.00.00");
    // board() has already opened the device with (1, 0). Opening it again with (1, 1) moves
    // register access to ports 0x29A and 0x299, and the trace has to be cleared once more
    // afterwards.
    open_device(1, 1);
    ec.set_mailbox_register(3, 0x66);
    ec.clear_trace();
    std::uint8_t value = 0;
    ASSERT_TRUE(ECLib_read_IO_mailbox(3, value));
    EXPECT_EQ(value, 0x66);
    ASSERT_TRUE(ECLib_write_IO_mailbox(3, 0x5A));
    EXPECT_EQ(ec.mailbox_register(3), 0x5A);
    // Read: input buffer free, stale output dropped, 0xA0 + 3, output full, the byte.
    // Write: input buffer free, 0x50 + 3, input buffer free, the byte.
    const std::vector<PortOp> expected{R(0x29A, 0x00), R(0x299, 0x00), W(0x29A, 0xA3),
                                       R(0x29A, 0x01), R(0x299, 0x66), R(0x29A, 0x00),
                                       W(0x29A, 0x53), R(0x29A, 0x00), W(0x299, 0x5A)};
    EXPECT_EQ(ec.operations(), expected) << describe(ec.operations());
}

TEST_F(MailboxTest, CommandPathGivesUpWhenTheControllerStaysBusy) {
    auto& ec = board("kind=28,fw=12.00.00.00");
    open_device(1, 1);
    ec.set_fault(sim::ec::Fault::Busy);
    // The simulated clock allows an exact comparison. The total of 312 is one exhausted wait for
    // each call: both give up at their first wait, for a free input buffer, and do not go on to a
    // second.
    const auto before = ec.now_ms();
    std::uint8_t value = 0;
    EXPECT_FALSE(ECLib_read_IO_mailbox(3, value));
    EXPECT_FALSE(ECLib_write_IO_mailbox(3, 1));
    // 255 polls each, pausing on all but 98 of them, on the controller's clock.
    EXPECT_EQ(ec.now_ms() - before, 2u * 156u);
}

TEST_F(MailboxTest, FailedRamReadGivesZeroNotTheAddress) {
    auto& ec = board();
    ec.set_fault(sim::ec::Fault::NoAnswer);
    // These functions return the byte itself, so a caller cannot tell a failed read from a stored
    // zero. The nonzero address 0xF8 makes sure that an echoed address would be noticed.
    EXPECT_EQ(ECLib_acpi_ram_read(0xF8), 0);
    EXPECT_EQ(ECLib_ACPIRAMRead(0xF8), 0);
}

TEST_F(MailboxTest, ReadyWaitAllowsForTheControllersLatency) {
    auto& ec = board("kind=18,fw=11.06.00.00,latency=20");
    ec.set_acpi_ram(0x40, 0x77);
    EXPECT_EQ(ECLib_ACPIRAMRead(0x40), 0x77);
    ec.set_latency(300);  // longer than the 255 polls of the ready wait
    // The RAM still holds 0x77, so the 0 can only come from the wait running out.
    EXPECT_EQ(ECLib_ACPIRAMRead(0x40), 0);
}

TEST_F(MailboxTest, EepromPageReadFillsTheBufferRamAndReadsItInEightPages) {
    auto& ec = board();
    // Each cell holds 255 minus its address, so every value names the address it came from and a
    // shifted or repeated block would show. Offset 0x47 is 0xB8 + 0x47 = 0xFF, the last cell, and
    // the next offset wraps within the same 256 bytes.
    for (int i = 0; i < 256; ++i)
        ec.set_eeprom(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i));
    std::array<std::uint8_t, 256> page{};
    ASSERT_TRUE(ECLib_EEPROM_ReadPage(0x00B8, page));
    EXPECT_EQ(page[0], 255 - 0xB8);
    EXPECT_EQ(page[0x47], 0);    // address 0xFF
    EXPECT_EQ(page[0x48], 255);  // wrapped round to address 0
    // Prepare the buffer RAM, run protocol 1, then eight page requests.
    const std::vector<std::uint32_t> commands{0xC0, 0x01, 0xC1, 0xC1, 0xC1,
                                              0xC1, 0xC1, 0xC1, 0xC1, 0xC1};
    EXPECT_EQ(writes_to_mailbox_register(ec.operations(), 0), commands);
    // Register 5 is written once in the whole read; the eight page requests leave it alone.
    EXPECT_EQ(writes_to_mailbox_register(ec.operations(), 5), std::vector<std::uint32_t>{0});
}

TEST_F(MailboxTest, SmbusTransferRefusesProcessCallsBeforeTheCommand) {
    auto& ec = board();
    // 12 and 13 lie between protocols that are accepted elsewhere, such as 11 and 14, so the check
    // cannot be a plain range. Clearing the trace on each round ties the empty command list to one
    // protocol.
    for (const std::uint8_t protocol : {0, 12, 13, 16}) {
        ec.clear_trace();
        mbox_smbus_request rq;
        rq.sm_protocol = protocol;
        rq.sm_channel = EEPROM_CHANNEL;
        rq.sm_slave = EEPROM_SLAVE;
        EXPECT_FALSE(ECLib_mbox_smbus(rq)) << int(protocol);
        EXPECT_TRUE(writes_to_mailbox_register(ec.operations(), 0).empty()) << int(protocol);
    }
}

}  // namespace
}  // namespace boardlib_test
