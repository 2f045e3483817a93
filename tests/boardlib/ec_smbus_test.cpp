// The controller SMBus exports on the simulated board: the register block with its channel
// trial (index-port kind), one mailbox transfer on the chosen channel (mailbox kind), none on
// the command-port kind, and the multi-byte transfers on channel 0x28 everywhere.

#include <gtest/gtest.h>

#include <array>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "boardlib/core/status.h"
#include "sim/ec/sim_registry.h"
#include "tests/boardlib/caller_buffer.h"
#include "tests/boardlib/channel_board.h"
#include "tests/boardlib/controller_faults.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// A device at slave 0x50 on every channel but 0x2F: register 0x10 holds 0xAB, the word at 0x20
// is 0x1234, a block of 0x01, 0x02 ... from 0x40.
const std::string kDevices =
    "smbus=28:50:10:AB/29:50:20:3412/2A:50:40:0102030405060708090A0B0C0D0E0F10"
    "1112131415161718191A1B1C1D1E1F2021222324";

// The fixtures add nothing to OnChannelBoard. They are separate types so that each suite can be
// instantiated over its own list of controller generations at the end of these tests.
class EcSmbusRegisterBlock : public OnChannelBoard {};
class EcSmbusMailbox : public OnChannelBoard {};
class EcSmbusEveryController : public OnChannelBoard {};

TEST_P(EcSmbusRegisterBlock, ChannelThatDoesNotEchoIsPassedForTheNext) {
    // Channel 0x29 comes first in the trial but is left out of the echo list. It does have a
    // device at 0x50, though without 0xAB at register 0x10, so the value read also proves which
    // channel answered.
    auto& ec = board("echo=28/2A/2F," + kDevices);
    std::uint8_t byte = 0;
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x10, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0xAB);  // from the device on 0x28
    // Two selects in trial order: 0x29 is tried and passed, 0x28 answers, and the trial stops
    // there, so 0x2A gets no select although it would echo too.
    EXPECT_EQ(index_command_data(ec.operations(), 0x8A),
              (std::vector<std::uint32_t>{kPin29, kPin28}));
    EXPECT_EQ(ec.selected_channel(), 0x28);
    EXPECT_EQ(ec.hw_ram(0x2B), 1);
}

TEST_P(EcSmbusRegisterBlock, EveryProtocolThroughTheRegisterBlock) {
    auto& ec = board("echo=28," + kDevices);
    std::uint16_t word = 0;
    // Channel 0x28's device has register 0x10 = 0xAB only; the word is written and read back.
    EXPECT_EQ(TaviECSMBusWriteWord(0x50, 0x20, 0x1234), EAPI_STATUS_SUCCESS);
    // The word is split over two registers of the block, high byte in 0x05 and low byte in 0x04:
    // 0x1234 gives 0x12 and 0x34.
    EXPECT_EQ(ec.hw_ram(0x05), 0x12);
    EXPECT_EQ(ec.hw_ram(0x04), 0x34);
    EXPECT_EQ(TaviECSMBusReadWord(0x50, 0x20, &word), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(TaviECSMBusWriteByte(0x50, 0x30, 0x5A), EAPI_STATUS_SUCCESS);
    std::uint8_t byte = 0;
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x30, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0x5A);
    // Send byte sets the device's pointer, receive byte reads from it.
    EXPECT_EQ(TaviECSMBusSendByte(0x50, 0x10), EAPI_STATUS_SUCCESS);
    // Receive byte has no register argument, so this result depends on the send just above, which
    // left the device's pointer at 0x10. Keep the two calls together and in this order.
    EXPECT_EQ(TaviECSMBusReceiveByte(0x50, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(TaviECSMBusWriteQuick(0x50), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviECSMBusReadQuick(0x50), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviECSMBusReadQuick(0x52), EAPI_STATUS_ERROR);  // nobody at 0x52
}

TEST_P(EcSmbusRegisterBlock, WordOfRegistersFourAndFiveIsLowAndHighByte) {
    // Channel 0x29 is first in the trial and echoes here, so its own device is read. That device
    // holds 34 12 from register 0x20, low byte first, which makes the word 0x1234.
    auto& ec = board("echo=29," + kDevices);
    std::uint16_t word = 0;
    EXPECT_EQ(TaviECSMBusReadWord(0x50, 0x20, &word), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.hw_ram(0x04), 0x34);
    EXPECT_EQ(ec.hw_ram(0x05), 0x12);
    EXPECT_EQ(word, 0x1234);
}

TEST_P(EcSmbusRegisterBlock, CompletionWaitGivesUpAfterTheEleventhRead) {
    struct Case {
        const char* done;
        std::uint32_t status;
    };
    // 11 and 12 are the two sides of the limit: completion seen at the eleventh read still counts,
    // at the twelfth it comes too late. "1" and "never" are the extremes.
    for (const Case c : {Case{"1", EAPI_STATUS_SUCCESS}, Case{"11", EAPI_STATUS_SUCCESS},
                         Case{"12", EAPI_STATUS_ERROR}, Case{"never", EAPI_STATUS_ERROR}}) {
        auto& ec = board(std::string("echo=28,smbus_done=") + c.done + "," + kDevices);
        // Taken after the board is set up, so the time spent on initialisation does not count
        // towards the wait measured below.
        const auto start = ec.now_ms();
        std::uint8_t byte = 0;
        EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x10, &byte), c.status) << c.done;
        if (c.status == EAPI_STATUS_SUCCESS) {
            EXPECT_EQ(byte, 0xAB);
        }
        if (c.status != EAPI_STATUS_SUCCESS) {
            EXPECT_EQ(byte, 0) << "no result on failure";
            // One channel answers and waits 11 pauses of 1 ms; the others do not echo.
            EXPECT_GE(ec.now_ms() - start, 11u);
        }
        // Each case installs another controller, so the library is reset before the next round
        // calls board() again.
        reset_library();
    }
}

TEST_P(EcSmbusRegisterBlock, AbsentChannelCountsAsFailedWithoutTouchingThePinTable) {
    // Only channel 0x2A is on this board: 0x29 and 0x28 are passed without a select.
    auto& ec =
        install_controller(std::string(GetParam().configuration) + ",devices=2A:0C," + kDevices);
    ASSERT_EQ(EApiLibInitialize(), 0u);
    // Initialisation talks to the controller as well. Without this its operations would be in the
    // trace and could blur the check of the selects.
    ec.clear_trace();
    std::uint8_t byte = 0;
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x40, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0x01);
    // One select although 0x2A is third in the trial: an absent channel costs none, while a
    // channel that is present but does not echo has its select in the trace.
    EXPECT_EQ(index_command_data(ec.operations(), 0x8A), std::vector<std::uint32_t>{kPin2A});
}

TEST_P(EcSmbusRegisterBlock, NoChannelAnsweringIsAnError) {
    // All three channels of the trial are selected in turn and none echoes. The marker 0x77 shows
    // that the failed read leaves the caller's byte alone.
    auto& ec = board("echo=none," + kDevices);
    std::uint8_t byte = 0x77;
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x10, &byte), EAPI_STATUS_ERROR);
    EXPECT_EQ(byte, 0x77);
    EXPECT_EQ(index_command_data(ec.operations(), 0x8A),
              (std::vector<std::uint32_t>{kPin29, kPin28, kPin2A}));
}

TEST_P(EcSmbusRegisterBlock, ScanDoublesTheAddressToEightBits) {
    // The scan takes a seven-bit address and doubles it: 0x50 becomes 0xA0. 0x80 becomes 0x100, of
    // which eight bits keep 0x00, and the board has a device there so that this wrap succeeds.
    // 0x51 becomes 0xA2, where nobody answers.
    auto& ec = board("echo=28,smbus=28:A0/28:00");
    EXPECT_EQ(TaviECSMBusScanDevice(0x50), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.hw_ram(0x02), 0xA0);
    EXPECT_EQ(ec.hw_ram(0x00), 0);
    EXPECT_EQ(TaviECSMBusScanDevice(0x80), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.hw_ram(0x02), 0x00);
    EXPECT_EQ(TaviECSMBusScanDevice(0x51), EAPI_STATUS_ERROR);
}

TEST_P(EcSmbusRegisterBlock, BlocksCarryTheirCountAndStayWithinThirtyTwoBytes) {
    auto& ec = board("echo=2A," + kDevices);
    std::array<std::uint8_t, 8> buffer{};
    buffer.fill(0xEE);
    // The count goes in as the wanted length and comes back as the length read. The device holds
    // 36 bytes from 0x40, so stopping after 5 is due to the caller's count, and the 0xEE bytes
    // behind them would show an overrun.
    std::uint8_t count = 5;
    EXPECT_EQ(TaviECSMBusReadBlock(0x50, 0x40, buffer.data(), &count), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 5, 0xEE, 0xEE, 0xEE}));

    std::array<std::uint8_t, 32> block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0x80 + i);
    // A copy from before the call: the export takes a pointer to the caller's bytes, and the
    // comparison after it shows that sending does not alter them.
    const auto sent = block;
    EXPECT_EQ(TaviECSMBusWriteBlock(0x50, 0x60, block.data(), 32), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(block, sent);
    EXPECT_EQ(ec.hw_ram(0x24), 32);
    // One byte more than was written is fetched. The 33rd, at register 0x80, has to be 0 still,
    // which shows that the transfer stopped after 32 bytes.
    const auto stored = ec.smbus_device_bytes(0x2A, 0x50, 0x60, 33);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), stored->begin()));
    EXPECT_EQ(stored->back(), 0);

    // Beyond the register block: refused before the controller is touched.
    ec.clear_trace();
    // The buffer really has 33 bytes, so the refusal comes from the limit of 32 and not from a
    // short buffer. The count is checked afterwards because a refused read must not change it.
    std::array<std::uint8_t, 33> longer{};
    EXPECT_EQ(TaviECSMBusWriteBlock(0x50, 0x60, longer.data(), 33), EAPI_STATUS_INVALID_PARAMETER);
    count = 33;
    EXPECT_EQ(TaviECSMBusReadBlock(0x50, 0x40, longer.data(), &count),
              EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(count, 33);
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
}

TEST_P(EcSmbusMailbox, TransfersGoToTheChosenChannel) {
    // The same address and register hold 0xAB on channel 0x28 and 0xCD on 0x2F, so each byte read
    // tells which channel was used. Before any choice is made the transfer goes to 0x28; index 0
    // chooses 0x2F.
    auto& ec = board(kDevices + "/2F:50:10:CD");
    std::uint8_t byte = 0;
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x10, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(ec.mailbox_register(2), 0x28);
    EXPECT_EQ(TaviECSetChannelDeviceID(0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x10, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0xCD);
    EXPECT_EQ(ec.mailbox_register(2), 0x2F);
    // Index 4 is outside the accepted range of 0 to 3. The refusal must not disturb the earlier
    // choice, so the next read still goes to 0x2F.
    EXPECT_EQ(TaviECSetChannelDeviceID(4), EAPI_STATUS_UNSUPPORTED);
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x10, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.mailbox_register(2), 0x2F) << "the channel is kept";
    // The mailbox request carries the channel itself, in register 2, so no channel select appears
    // on the index port.
    EXPECT_TRUE(index_command_data(ec.operations(), 0x8A).empty());

    // Index 1 chooses channel 0x29, whose device stores 34 12 at register 0x20. The second read
    // fails because no device there has the address 0x52.
    EXPECT_EQ(TaviECSetChannelDeviceID(1), EAPI_STATUS_SUCCESS);
    std::uint16_t word = 0;
    EXPECT_EQ(TaviECSMBusReadWord(0x50, 0x20, &word), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(TaviECSMBusReadWord(0x52, 0x20, &word), EAPI_STATUS_ERROR);
}

TEST_P(EcSmbusMailbox, EveryProtocolAsOneMailboxTransfer) {
    auto& ec = board(kDevices);
    EXPECT_EQ(TaviECSMBusWriteWord(0x50, 0x30, 0xBEEF), EAPI_STATUS_SUCCESS);
    // Words go to the device low byte first: 0xBEEF is stored as EF at register 0x30 and BE at
    // 0x31. The receive byte below therefore gets 0xEF once the pointer is back at 0x30.
    EXPECT_EQ(ec.smbus_device_bytes(0x28, 0x50, 0x30, 2), (std::vector<std::uint8_t>{0xEF, 0xBE}));
    EXPECT_EQ(TaviECSMBusWriteByte(0x50, 0x32, 0x11), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviECSMBusSendByte(0x50, 0x30), EAPI_STATUS_SUCCESS);
    std::uint8_t byte = 0;
    EXPECT_EQ(TaviECSMBusReceiveByte(0x50, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0xEF);
    EXPECT_EQ(TaviECSMBusWriteQuick(0x50), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviECSMBusScanDevice(0x28), EAPI_STATUS_SUCCESS);  // 0x50
    EXPECT_EQ(ec.mailbox_register(3), 0x50);
    // Doubling 0x80 wraps to address 0x00 here as well, but this board has no device at that
    // address, so the scan fails where the register block test succeeds.
    EXPECT_EQ(TaviECSMBusScanDevice(0x80), EAPI_STATUS_ERROR);  // 0x00: nobody there
    EXPECT_EQ(ec.mailbox_register(3), 0x00);

    // A block read takes no more than the caller's buffer, though the device sends 32 bytes.
    EXPECT_EQ(TaviECSetChannelDeviceID(2), EAPI_STATUS_SUCCESS);
    std::array<std::uint8_t, 6> buffer{};
    buffer.fill(0xEE);
    std::uint8_t count = 4;
    EXPECT_EQ(TaviECSMBusReadBlock(0x50, 0x40, buffer.data(), &count), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 6>{1, 2, 3, 4, 0xEE, 0xEE}));
    // With a count of 0 a null buffer is accepted, since there is nothing to store. A null buffer
    // with a count of 1 is refused, as the null pointer test checks.
    count = 0;
    EXPECT_EQ(TaviECSMBusReadBlock(0x50, 0x40, nullptr, &count), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(count, 0);

    // 41 bytes is the longest block write on the mailbox kind, against 32 through the register
    // block. The 42 bytes tried below are refused before any operation reaches the controller.
    std::array<std::uint8_t, 41> block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i + 1);
    const auto sent = block;
    EXPECT_EQ(TaviECSMBusWriteBlock(0x50, 0x80, block.data(), 41), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(block, sent);
    EXPECT_EQ(ec.smbus_device_bytes(0x2A, 0x50, 0x80, 41),
              std::vector<std::uint8_t>(block.begin(), block.end()));
    ec.clear_trace();
    std::array<std::uint8_t, 42> longer{};
    EXPECT_EQ(TaviECSMBusWriteBlock(0x50, 0x80, longer.data(), 42), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(ec.operations().empty());
}

TEST_P(EcSmbusEveryController, MultiByteTransfersUseChannel28WithOneCommand) {
    auto& ec = board("smbus=28:50:10:AB");
    const std::array<std::uint8_t, 3> data{1, 2, 3};
    const auto sent = data;
    // The register does not advance between bytes: 1, 2 and 3 all go to 0x10, so 3 remains there
    // and 0x11 stays 0. The read further down repeats the register in the same way and returns 3
    // three times.
    EXPECT_EQ(TaviECSMBusWriteByteMulti(0x50, 0x10, data.data(), 3), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(data, sent);
    EXPECT_EQ(ec.smbus_device_bytes(0x28, 0x50, 0x10, 2), (std::vector<std::uint8_t>{3, 0}))
        << "every byte went to register 0x10, the last one stays";
    // Selected once, then the same command again and again.
    EXPECT_EQ(index_command_data(ec.operations(), 0x8A), std::vector<std::uint32_t>{kPin28});

    std::array<std::uint8_t, 4> buffer{};
    buffer.fill(0xEE);
    EXPECT_EQ(TaviECSMBusReadByteMulti(0x50, 0x10, buffer.data(), 3), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{3, 3, 3, 0xEE}));
    EXPECT_EQ(TaviECSMBusReadByteMulti(0x50, 0x10, buffer.data(), 0), EAPI_STATUS_SUCCESS);

    // A channel 0x28 that does not echo fails the transfer.
    reset_library();
    // Multi-byte transfers have no channel trial: 0x29 echoes on this board, yet the call fails
    // because it needs 0x28.
    board("echo=29,smbus=28:50:10:AB");
    EXPECT_EQ(TaviECSMBusReadByteMulti(0x50, 0x10, buffer.data(), 3), EAPI_STATUS_ERROR);
}

// A count of 0 declares an empty buffer: nothing is read from it or written into it, and no
// transfer is made.
TEST_P(EcSmbusEveryController, MultiByteCountOfZeroMovesNothing) {
    auto& ec = board("smbus=28:50:10:AB");
    // The pointer is not null although the buffer has no bytes, so the calls get past the null
    // check and it is the zero count that is tested.
    const CallerBuffer empty(0);
    ASSERT_NE(empty.data(), nullptr);
    EXPECT_EQ(TaviECSMBusReadByteMulti(0x50, 0x10, empty.data(), 0), EAPI_STATUS_SUCCESS);
    // The low byte of 0x100 is zero, and the call treats it as a count of 0: it succeeds, makes no
    // transfer and leaves 0xAB in the device.
    EXPECT_EQ(TaviECSMBusWriteByteMulti(0x50, 0x10, empty.data(), 0x100), EAPI_STATUS_SUCCESS);
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
    EXPECT_EQ(ec.smbus_device_bytes(0x28, 0x50, 0x10, 1), std::vector<std::uint8_t>{0xAB});
}

TEST_P(EcSmbusEveryController, NullPointersAndTheUninitialisedLibrary) {
    std::uint8_t byte = 0;
    std::uint16_t word = 0;
    std::uint8_t count = 1;
    // The same faulty calls run in both states of the library. Before initialisation they answer
    // NOT_INITIALIZED, so that check comes ahead of the one for null pointers.
    const auto refused = [&](std::uint32_t expected) {
        EXPECT_EQ(TaviECSMBusReceiveByte(0x50, nullptr), expected);
        EXPECT_EQ(TaviECSMBusReadByte(0x50, 0, nullptr), expected);
        EXPECT_EQ(TaviECSMBusReadWord(0x50, 0, nullptr), expected);
        EXPECT_EQ(TaviECSMBusReadBlock(0x50, 0, &byte, nullptr), expected);
        EXPECT_EQ(TaviECSMBusReadBlock(0x50, 0, nullptr, &count), expected);
        EXPECT_EQ(TaviECSMBusWriteBlock(0x50, 0, nullptr, 1), expected);
        EXPECT_EQ(TaviECSMBusReadByteMulti(0x50, 0, nullptr, 1), expected);
        EXPECT_EQ(TaviECSMBusWriteByteMulti(0x50, 0, nullptr, 1), expected);
    };
    // Installed without initialising the library, which the first half of the test depends on.
    install_controller(std::string(GetParam().configuration) + "," + kChannelItems);
    refused(EAPI_STATUS_NOT_INITIALIZED);
    // Valid pointers get the same answer, so the status comes from the state of the library and
    // not from the arguments.
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0, &byte), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(TaviECSMBusReadWord(0x50, 0, &word), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(TaviECSMBusScanDevice(0x50), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(TaviECSMBusWriteQuick(0x50), EAPI_STATUS_NOT_INITIALIZED);
    // The channel index needs no initialisation.
    EXPECT_EQ(TaviECSetChannelDeviceID(4), EAPI_STATUS_UNSUPPORTED);
    EXPECT_EQ(TaviECSetChannelDeviceID(3), EAPI_STATUS_SUCCESS);
    auto& ec = *sim::ec::active_controller();
    EXPECT_TRUE(ec.operations().empty());

    ASSERT_EQ(EApiLibInitialize(), 0u);
    ec.clear_trace();
    refused(EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(ec.operations().empty());
}

// Each suite runs on the generations that have the controller kind it describes. A generation
// added to one of these lists gets the matching tests without a change here.
INSTANTIATE_TEST_SUITE_P(Kelvra, EcSmbusRegisterBlock,
                         ::testing::ValuesIn(kRegisterBlockGenerations), generation_name);
INSTANTIATE_TEST_SUITE_P(Kelvra, EcSmbusMailbox, ::testing::ValuesIn(kMailboxGenerations),
                         generation_name);
INSTANTIATE_TEST_SUITE_P(Kelvra, EcSmbusEveryController, ::testing::ValuesIn(kEveryGeneration),
                         generation_name);

// A controller whose RAM access fails at any one use during a transfer: the transfer is either
// whole (the device's own bytes, each write where it belongs) or fails with its status and
// leaves the caller's buffer as it was. Slave 0x50 on channel 0x28, the only channel that
// answers its select, holds B0 to BF from register 0.
const std::string kFaultBoard = std::string("echo=28,smbus=28:50:00:") + kFaultDeviceBytes;

// The type of the result fixes the type of all three values, so whole buffers can be compared as
// easily as a byte or a word.
CallResult read_result_of(std::uint32_t status, auto got, auto expected, auto untouched) {
    return read_result<decltype(got)>(status, EAPI_STATUS_ERROR, got, expected, untouched);
}

// The status is an argument, so the transfer has already run by the time write_result looks at the
// device. The bytes listed are laid over B0 to BF, and the whole device has to match, which also
// catches a write to a wrong register.
CallResult written(const sim::ec::Controller& ec, std::uint32_t status,
                   std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> bytes) {
    return write_result(ec, status, EAPI_STATUS_ERROR, 0x28, 0x50, fault_device_after(bytes));
}

struct FaultedTransfer {
    const char* name;
    // A plain function pointer, so the lambdas in the tables cannot capture anything: each call
    // sets up its own buffers and can be repeated on any board.
    CallResult (*call)(sim::ec::Controller& ec);
};

const FaultedTransfer kSingleTransfers[] = {
    {"read byte",
     [](sim::ec::Controller&) {
         std::uint8_t byte = 0xEE;
         // The status is taken in a statement of its own. Inside the argument list the byte could
         // be copied before the call has filled it, since the order of evaluation is not fixed.
         const auto status = TaviECSMBusReadByte(0x50, 0x05, &byte);
         return read_result_of(status, byte, std::uint8_t{0xB5}, std::uint8_t{0xEE});
     }},
    {"read word",
     [](sim::ec::Controller&) {
         std::uint16_t word = 0xEEEE;
         const auto status = TaviECSMBusReadWord(0x50, 0x06, &word);
         return read_result_of(status, word, std::uint16_t{0xB7B6}, std::uint16_t{0xEEEE});
     }},
    {"read block",
     [](sim::ec::Controller&) {
         using Buffer = std::array<std::uint8_t, 7>;
         // Keeping the count in the last element lets one comparison cover both data and count.
         // Registers 4 to 7 give B4 to B7, elements 4 and 5 stay 0xEE, and a failure must leave
         // all seven as they were.
         Buffer buffer{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 4};  // the count rides at the end
         const auto status = TaviECSMBusReadBlock(0x50, 0x04, buffer.data(), &buffer[6]);
         return read_result_of(status, buffer, Buffer{0xB4, 0xB5, 0xB6, 0xB7, 0xEE, 0xEE, 4},
                               Buffer{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 4});
     }},
    {"write byte",
     [](sim::ec::Controller& ec) {
         return written(ec, TaviECSMBusWriteByte(0x50, 0x05, 0x5A), {{5, 0x5A}});
     }},
    {"write word",
     [](sim::ec::Controller& ec) {
         return written(ec, TaviECSMBusWriteWord(0x50, 0x06, 0x1234), {{6, 0x34}, {7, 0x12}});
     }},
    {"write block",
     [](sim::ec::Controller& ec) {
         const std::array<std::uint8_t, 3> data{1, 2, 3};
         return written(ec, TaviECSMBusWriteBlock(0x50, 0x08, data.data(), 3),
                        {{8, 1}, {9, 2}, {10, 3}});
     }},
};

// Kept apart from the single transfers because these run on every generation, while the single
// ones are swept on the register block generations.
const FaultedTransfer kMultiByteTransfers[] = {
    {"read byte multi",
     [](sim::ec::Controller&) {
         using Buffer = std::array<std::uint8_t, 4>;
         Buffer buffer{0xEE, 0xEE, 0xEE, 0xEE};
         const auto status = TaviECSMBusReadByteMulti(0x50, 0x05, buffer.data(), 3);
         return read_result_of(status, buffer, Buffer{0xB5, 0xB5, 0xB5, 0xEE},
                               Buffer{0xEE, 0xEE, 0xEE, 0xEE});
     }},
    {"write byte multi",
     [](sim::ec::Controller& ec) {
         const std::array<std::uint8_t, 3> data{1, 2, 3};
         return written(ec, TaviECSMBusWriteByteMulti(0x50, 0x05, data.data(), 3), {{5, 3}});
     }},
};

class EcSmbusUnderFaults : public OnChannelBoard {
  protected:
    void at_every_use(std::span<const FaultedTransfer> transfers) {
        for (const auto& transfer : transfers) {
            SCOPED_TRACE(transfer.name);
            // The kind of controller decides which RAM commands are faulted. The board is built
            // anew for each faulted call, so neither an earlier fault nor an earlier write carries
            // over.
            const unsigned failed =
                fault_at_every_use([&]() -> sim::ec::Controller& { return board(kFaultBoard); },
                                   ram_access_faults(GetParam().mailbox_tables), transfer.call);
            // Guards the sweep itself: if no fault ever made a transfer fail, the faults would
            // have missed the commands in use and the checks above would prove nothing.
            EXPECT_GT(failed, 0u);
        }
    }
};

class EcSmbusRegisterBlockUnderFaults : public EcSmbusUnderFaults {};
class EcSmbusMultiByteUnderFaults : public EcSmbusUnderFaults {};

TEST_P(EcSmbusRegisterBlockUnderFaults, TransferIsWholeOrFailsUntouched) {
    at_every_use(kSingleTransfers);
}

// On every controller kind the multi-byte transfers go through the register block.
TEST_P(EcSmbusMultiByteUnderFaults, TransferIsWholeOrFailsUntouched) {
    at_every_use(kMultiByteTransfers);
}

INSTANTIATE_TEST_SUITE_P(Kelvra, EcSmbusRegisterBlockUnderFaults,
                         ::testing::ValuesIn(kRegisterBlockGenerations), generation_name);
INSTANTIATE_TEST_SUITE_P(Kelvra, EcSmbusMultiByteUnderFaults, ::testing::ValuesIn(kEveryGeneration),
                         generation_name);

// One fixed board, so this fixture is not parameterised over generations.
class EcSmbusCommandPort : public SimulatedBoard {};

TEST_F(EcSmbusCommandPort, HasNoControllerSmbusButTheMultiByteTransfers) {
    auto& ec =
        install_controller(std::string(kCommandPortBoard) + "," + kChannelItems + "," + kDevices);
    ASSERT_EQ(EApiLibInitialize(), 0u);
    ec.clear_trace();
    std::uint8_t byte = 0;
    EXPECT_EQ(TaviECSMBusReadByte(0x50, 0x10, &byte), EAPI_STATUS_ERROR);
    EXPECT_EQ(TaviECSMBusWriteQuick(0x50), EAPI_STATUS_ERROR);
    EXPECT_TRUE(ec.operations().empty());
    // The same board serves this read because multi-byte transfers go through the register block
    // on channel 0x28 and not through an SMBus of the controller kind.
    EXPECT_EQ(TaviECSMBusReadByteMulti(0x50, 0x10, &byte, 1), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0xAB);
}

// Without an SMBus of its own, a block is refused before a byte of it is copied, whatever its
// count: each buffer is exactly as long as its count, so a copy beyond it would be caught.
TEST_F(EcSmbusCommandPort, BlocksAreRefusedBeforeAnyByteIsCopied) {
    auto& ec =
        install_controller(std::string(kCommandPortBoard) + "," + kChannelItems + "," + kDevices);
    ASSERT_EQ(EApiLibInitialize(), 0u);
    ec.clear_trace();
    // The counts include the limits of the other kinds, 32 and 41, and values above them. All get
    // the same EAPI_STATUS_ERROR and not INVALID_PARAMETER, so the missing SMBus is reported ahead
    // of a count that is too long.
    for (const std::uint8_t count : {1, 32, 41, 42, 128, 255}) {
        std::vector<std::uint8_t> data(count, 0x5A);
        EXPECT_EQ(TaviECSMBusWriteBlock(0x50, 0x40, data.data(), count), EAPI_STATUS_ERROR)
            << int{count};
        std::vector<std::uint8_t> buffer(count, 0xEE);
        // A separate variable because the export takes the count by pointer; the loop's own count
        // stays as the reference for the checks below.
        std::uint8_t wanted = count;
        EXPECT_EQ(TaviECSMBusReadBlock(0x50, 0x40, buffer.data(), &wanted), EAPI_STATUS_ERROR)
            << int{count};
        EXPECT_EQ(wanted, count);
        EXPECT_EQ(buffer, std::vector<std::uint8_t>(count, 0xEE));
    }
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
}

}  // namespace
}  // namespace boardlib_test
