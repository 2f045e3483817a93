// Transfers on the controller's SMBus channels through the mailbox, the buffer RAM, the board
// EEPROM's block write and pages, and the channel clock.

#include "boardlib/ec/mailbox_smbus.h"

#include <gtest/gtest.h>

#include <numeric>

#include "boardlib/ec/eeprom_pages.h"
#include "boardlib/ec/mailbox_requests.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::ec;

class MailboxSmbus : public SimulatedBoard {
  protected:
    sim::ec::Controller& board(const std::string& settings = {}) {
        auto& ec = install_controller("kind=18,fw=11.06.00.00" +
                                      (settings.empty() ? std::string{} : "," + settings));
        open_device(1, 0);
        ec.clear_trace();
        return ec;
    }
};

TEST_F(MailboxSmbus, ReadByteSetsChannelSlaveAndCommandThenTakesRegisterSeven) {
    for (const std::uint8_t protocol : {0x07, 0x87}) {
        auto& ec = board("smbus=28:50:10:AB");
        mbox_smbus_request rq;
        rq.sm_protocol = protocol;
        rq.sm_channel = 0x28;
        rq.sm_slave = 0x50;
        rq.sm_command = 0x10;
        ASSERT_TRUE(ECLib_mbox_smbus(rq));
        EXPECT_EQ(rq.sm_data[0], 0xAB);
        const auto requests = mailbox_requests(ec.operations());
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].command, protocol);  // the whole byte, bit 7 included
        EXPECT_EQ(requests[0].registers,
                  (std::map<std::uint8_t, std::uint32_t>{{2, 0x28}, {3, 0x50}, {4, 0x10}}));
    }
}

TEST_F(MailboxSmbus, TransferThatNoDeviceAnswersFails) {
    board();
    mbox_smbus_request rq;
    rq.sm_protocol = 7;
    rq.sm_channel = 0x28;
    rq.sm_slave = 0x52;
    EXPECT_FALSE(ECLib_mbox_smbus(rq));
}

TEST_F(MailboxSmbus, WordAndBlockTransfersOnADevice) {
    auto& ec = board("smbus=29:A0:00:" + std::string(64, '5'));
    mbox_smbus_request write;
    write.sm_protocol = 8;
    write.sm_channel = 0x29;
    write.sm_slave = 0xA0;
    write.sm_command = 0x04;
    write.sm_data[0] = 0x12;
    write.sm_data[1] = 0x34;
    ASSERT_TRUE(ECLib_mbox_smbus(write));
    EXPECT_EQ((*ec.smbus_device(0x29, 0xA0))[5], 0x34);

    mbox_smbus_request block = write;
    block.sm_protocol = 11;
    block.sm_command = 0x03;
    block.sm_read_length = 4;  // the caller's buffer takes four
    ASSERT_TRUE(ECLib_mbox_smbus(block));
    EXPECT_EQ(block.sm_read_length, 4);
    EXPECT_EQ(block.sm_block[0], 0x55);
    EXPECT_EQ(block.sm_block[1], 0x12);
    EXPECT_EQ(block.sm_block[2], 0x34);
    EXPECT_EQ(block.sm_block[4], 0x00);

    // A controller that announces more than a block holds gives 32 bytes at most.
    ec.on_mailbox_command(11, [](std::array<std::uint8_t, 48>& r) -> std::uint8_t {
        r[5] = 45;
        for (std::size_t i = 7; i < 48; ++i) r[i] = 0x77;
        return 0x80;
    });
    block.sm_read_length = 0;
    ASSERT_TRUE(ECLib_mbox_smbus(block));
    EXPECT_EQ(block.sm_read_length, 32);
    EXPECT_EQ(block.sm_block[31], 0x77);
    EXPECT_EQ(block.sm_block[32], 0x00);
}

TEST_F(MailboxSmbus, BufferRamReadOfFortyBytesIsAWholePageAndEightBytesOfTheNext) {
    auto& ec = board();
    std::array<std::uint8_t, 40> bytes{};
    ASSERT_TRUE(ECLib_read_bufferran(40, bytes.data()));
    EXPECT_EQ(writes_to_mailbox_register(ec.operations(), 2), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(writes_to_mailbox_register(ec.operations(), 0),
              (std::vector<std::uint32_t>{0xC1, 0xC1}));
    EXPECT_FALSE(ECLib_read_bufferran(0, bytes.data()));
}

TEST_F(MailboxSmbus, PageWriteSendsTheOffsetAndAtMostThirtyTwoBytes) {
    auto& ec = board();
    std::array<std::uint8_t, 40> bytes{};
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
    EXPECT_EQ(ECLib_EEPROM_WritePage(0x00C0, bytes), 1);
    const auto requests = mailbox_requests(ec.operations());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].command, 0x0F);
    const auto& registers = requests[0].registers;
    EXPECT_EQ(registers.at(2), 0x2Bu);
    EXPECT_EQ(registers.at(3), 0xA2u);
    EXPECT_EQ(registers.at(4), 0u);
    EXPECT_EQ(registers.at(5), 0u);
    EXPECT_EQ(registers.at(6), 33u);
    EXPECT_EQ(registers.at(7), 0xC0u);
    for (std::uint8_t r = 8; r <= 39; ++r) EXPECT_EQ(registers.at(r), r - 7u);
    EXPECT_EQ(registers.count(40), 0u);
    const auto eeprom = ec.eeprom();
    EXPECT_EQ(eeprom[0xC0], 1);
    EXPECT_EQ(eeprom[0xDF], 32);
    EXPECT_EQ(eeprom[0xE0], 0xFF);
}

TEST_F(MailboxSmbus, EepromAddressHighByteSelectsTheSlave) {
    auto& ec = board("eeprom=B8:5A");
    EXPECT_EQ(eeprom_slave_of(0x00B8), 0xA2);
    EXPECT_EQ(eeprom_slave_of(0x01B8), 0xA4);
    std::array<std::uint8_t, 256> page{};
    ASSERT_TRUE(ECLib_EEPROM_ReadPage(0x00B8, page));
    EXPECT_EQ(page[0], 0x5A);
    // Channel, slave and command go out before the buffer RAM is prepared, the offset after.
    const auto ops = ec.operations();
    EXPECT_EQ(writes_to_mailbox_register(ops, 3).front(), 0xA2u);
    EXPECT_EQ(writes_to_mailbox_register(ops, 7), std::vector<std::uint32_t>{0xB8});
    EXPECT_EQ(writes_to_mailbox_register(ops, 0).at(1), 0x01u);

    // No EEPROM at 0xA4: the page stays as it was, and the block write gives back the status.
    page.fill(0xEE);
    EXPECT_FALSE(ECLib_EEPROM_ReadPage(0x01B8, page));
    EXPECT_EQ(page[0], 0xEE);
    const std::uint8_t byte = 1;
    const int result = ECLib_EEPROM_WritePage(0x0100, std::span<const std::uint8_t>(&byte, 1));
    EXPECT_NE(result, 1);
    EXPECT_NE(result, 0);  // the controller's status byte itself
}

TEST_F(MailboxSmbus, ChannelClockGetAndSet) {
    auto& ec = board();
    ec.on_mailbox_command(MBOX_CMD_SMB_FREQ_GET, [](std::array<std::uint8_t, 48>& r) {
        r[3] = 0;
        r[4] = r[2] == 0x28 ? 0x64 : 0x00;
        return std::uint8_t{1};
    });
    mbox_request get = make_request(MBOX_CMD_SMB_FREQ_GET, 0x28);
    ASSERT_TRUE(ECLib_get_smb_freq(get));
    EXPECT_EQ(get.rq_data[0], 0);
    EXPECT_EQ(get.rq_data[1], 0x64);

    std::array<std::uint8_t, 48> seen{};
    ec.on_mailbox_command(MBOX_CMD_SMB_FREQ_SET, [&](std::array<std::uint8_t, 48>& r) {
        seen = r;
        return std::uint8_t{1};
    });
    mbox_request set = make_request(MBOX_CMD_SMB_FREQ_SET, 0x29);
    set.rq_data[0] = 0;
    set.rq_data[1] = 0x32;
    ASSERT_TRUE(ECLib_set_smb_freq(set));
    EXPECT_EQ(seen[2], 0x29);
    EXPECT_EQ(seen[3], 0);
    EXPECT_EQ(seen[4], 0x32);
    ec.on_mailbox_command(MBOX_CMD_SMB_FREQ_SET,
                          [](std::array<std::uint8_t, 48>&) { return std::uint8_t{0xFE}; });
    EXPECT_FALSE(ECLib_set_smb_freq(set));
}

// The command-port controller, whose mailbox registers are reached through commands and status
// waits: a register access that times out is lost, and the transfer it belongs to fails.
class CommandPortMailbox : public SimulatedBoard {
  protected:
    // A controller on which the register command `lost` goes unanswered (a read) or its value
    // untaken (a write), with a device of 64 bytes 0x5A at 0x50 on channel 0x28.
    sim::ec::Controller& board(std::uint8_t lost) {
        auto& ec =
            install_controller("kind=28,fw=12.00.00.00,smbus=28:50:00:" + std::string(128, 'A'));
        open_device(1, 1);
        ec.set_silent_command(lost, true);
        ec.clear_trace();
        return ec;
    }
    static mbox_smbus_request transfer(std::uint8_t protocol, std::uint8_t reads,
                                       std::uint8_t writes) {
        mbox_smbus_request rq;
        rq.sm_protocol = protocol;
        rq.sm_channel = 0x28;
        rq.sm_slave = 0x50;
        rq.sm_read_length = reads;
        rq.sm_write_length = writes;
        return rq;
    }
};

TEST_F(CommandPortMailbox, ResultByteThatIsNotAnsweredFailsTheTransfer) {
    struct Case {
        const char* what;
        std::uint8_t protocol, reads, writes;
        std::uint8_t lost;  // 0xA0 + the register read
    };
    const Case cases[] = {
        {"read byte", 7, 0, 0, 0xA7},
        {"read word, high byte", 9, 0, 0, 0xA8},
        {"read block, its count", 11, 4, 0, 0xA5},
        {"read block, a byte", 11, 4, 0, 0xA9},
        {"I2C read-write, a byte", 14, 4, 0, 0xA8},
        {"I2C write-read, a byte", 15, 4, 1, 0xAA},
        {"long read, a byte of a buffer-RAM page", 1, 40, 1, 0xA5},
    };
    for (const auto& c : cases) {
        board(c.lost);
        auto rq = transfer(c.protocol, c.reads, c.writes);
        EXPECT_FALSE(ECLib_mbox_smbus(rq)) << c.what;
        reset_library();
    }
}

TEST_F(CommandPortMailbox, DataByteThatIsNotTakenStopsTheTransferBeforeItsCommand) {
    struct Case {
        const char* what;
        std::uint8_t protocol, writes;
        std::uint8_t lost;  // 0x50 + the register written
    };
    const Case cases[] = {
        {"block write", 10, 4, 0x58},
        {"I2C write-read", 15, 3, 0x57},
        {"long read's offset", 1, 1, 0x57},
    };
    for (const auto& c : cases) {
        auto& ec = board(c.lost);
        auto rq = transfer(c.protocol, 0, c.writes);
        EXPECT_FALSE(ECLib_mbox_smbus(rq)) << c.what;
        for (const auto& request : mailbox_requests(ec.operations())) {
            EXPECT_NE(request.command, c.protocol) << c.what;
        }
        reset_library();
    }
    auto& ec = board(0x59);
    const std::array<std::uint8_t, 4> bytes{0xC0, 1, 2, 3};
    EXPECT_EQ(ECLib_mbox_block_write(bytes, EEPROM_SLAVE, nullptr, 0), 0);
    for (const auto& request : mailbox_requests(ec.operations())) EXPECT_NE(request.command, 0x0F);
    EXPECT_EQ(ec.eeprom()[0xC0], 0xFF);
}

// The mailbox requests' bytes counted by the length register are no exception: a RAM byte
// whose value register is not answered, or not taken, fails the request.
TEST_F(CommandPortMailbox, ExtraBytesOfARequestCountToo) {
    board(0xA4);
    std::uint8_t value = 0x99;
    EXPECT_FALSE(ECLib_read_ecram(BANK_HW, 0x10, value));
    EXPECT_EQ(value, 0x99);
    reset_library();
    auto& ec = board(0x54);
    EXPECT_FALSE(ECLib_write_ecram(BANK_HW, 0x10, 0x42));
    EXPECT_NE(ec.hw_ram(0x10), 0x42);
}

}  // namespace
}  // namespace boardlib_test
