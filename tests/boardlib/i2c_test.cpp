// The I2C exports on the simulated board: combined transfers through the register block and
// extend RAM (index-port kind) or the mailbox (mailbox kind), the offset modes with the
// address-pointer read and write on channel 0x2F, the bus speed, and the limits of each
// transport.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <vector>

#include "boardlib/core/status.h"
#include "boardlib/i2c/i2c_state.h"
#include "tests/boardlib/channel_board.h"
#include "tests/boardlib/controller_faults.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;
using boardlib::i2c::i2c_state;

// Drives the I2C exports against a simulated controller: a test builds a board from a settings
// string, makes calls, then checks status, caller buffers, device bytes and the trace of
// controller operations. The mode and current offset live in the library's shared i2c_state, so
// what one call leaves there decides the bytes the next one sends. The I2c suite covers what the
// register-block and mailbox transports have in common, and two derived fixtures cover what is
// peculiar to one of them. A last fixture sets up a command-port board, where transfers must be
// refused without a single controller operation.
constexpr std::uint32_t kNoCommand = 0x40000000;

// An EEPROM at 0xA0 on channel 0x2F whose bytes 0x12 on are C1 C2 C3 C4 C5.
const std::string kEeprom = "smbus=2F:A0:12:C1C2C3C4C5";
// The same with two-byte offsets: D1 D2 at 0x1235.
const std::string kWideEeprom = "smbus=2F:A0:1235:D1D2";

// The entries are taken by index, so a generation appended to either array does not reach the I2c
// suite until it is listed here. The two transport suites below take the whole arrays through
// ValuesIn.
constexpr BoardGeneration kI2cGenerations[] = {kRegisterBlockGenerations[0],
                                               kRegisterBlockGenerations[1], kMailboxGenerations[0],
                                               kMailboxGenerations[1]};

// Fixture for both transports. The tests stay the same for either kind because the helpers hide
// where the written bytes end up and how many of them fit.
class I2c : public OnChannelBoard {
  protected:
    bool register_block() const {
        // Only the first seven characters are compared, so the kind has to stay at the very front
        // of the configuration string; a setting placed before it would send every generation down
        // the mailbox branch.
        return std::strncmp(GetParam().configuration, "kind=16", 7) == 0;
    }
    // The bytes the last transfer wrote to the slave, as the controller received them.
    std::vector<std::uint8_t> sent(const sim::ec::Controller& ec) const {
        std::vector<std::uint8_t> bytes;
        if (register_block()) {
            // Cell 0x20 holds the count and the data starts at cell 0. The count therefore sits
            // directly behind the 32 data cells 0x00 to 0x1F, which agrees with the write limit of
            // 32.
            for (unsigned i = 0; i < ec.extend_ram(0x20); ++i) {
                bytes.push_back(ec.extend_ram(static_cast<std::uint8_t>(i)));
            }
            return bytes;
        }
        // The read's bytes replace the written ones in the registers: the trace keeps them.
        const auto requests = mailbox_requests(ec.operations());
        // Searches from the newest request backwards, since other mailbox commands can follow the
        // transfer, such as the 0xC1 pages of a long read. Only commands 1, 14 and 15 count as
        // transfers here.
        for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
            if (request->command != 1 && request->command != 14 && request->command != 15) {
                continue;
            }
            const auto& registers = request->registers;
            // Register 6 carries the write count and the bytes follow from register 7. A request
            // that never set register 6 wrote nothing, so it counts as 0 instead of failing the
            // lookup.
            const auto count = registers.count(6) ? registers.at(6) : 0u;
            for (unsigned i = 0; i < count; ++i) {
                bytes.push_back(static_cast<std::uint8_t>(registers.at(7 + i)));
            }
            // Stops at the newest transfer; going on would append the bytes of older ones.
            break;
        }
        return bytes;
    }
    // The largest write including its offset bytes. For the mailbox, 41 is exactly what registers
    // 7 to 47 of the 48 can hold.
    unsigned write_limit() const { return register_block() ? 32 : 41; }
};

// In mode 1 the first byte written is the offset and the rest is data. The current offset then
// moves by the data alone: 0x10 plus two bytes gives 0x12, where the seeded C1 begins, so the
// following reads need no offset from the caller.
TEST_P(I2c, ModeOneWritesAtTheOffsetAndReadsOnFromWhereItEnded) {
    auto& ec = board(kEeprom);
    const std::array<std::uint8_t, 3> data{0x10, 0xAA, 0xBB};
    const auto caller = data;
    EXPECT_EQ(TaviI2CWrite(0xA0, data.data(), 3), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(data, caller);
    EXPECT_EQ(sent(ec), (std::vector<std::uint8_t>{0x10, 0xAA, 0xBB}));
    EXPECT_EQ(ec.smbus_device_bytes(0x2F, 0xA0, 0x10, 2), (std::vector<std::uint8_t>{0xAA, 0xBB}));
    // Three bytes were passed, but one of them was the offset, hence 0x12 and not 0x13.
    EXPECT_EQ(i2c_state().i2c_current_offset, 0x12);

    std::array<std::uint8_t, 4> read{};
    EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 4), EAPI_STATUS_SUCCESS);
    // The read itself writes one byte first, the stored offset; that is how it finds its place in
    // the device.
    EXPECT_EQ(sent(ec), std::vector<std::uint8_t>{0x12});
    EXPECT_EQ(read, (std::array<std::uint8_t, 4>{0xC1, 0xC2, 0xC3, 0xC4}));
    EXPECT_EQ(i2c_state().i2c_current_offset, 0x16);
    EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 1), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(sent(ec), std::vector<std::uint8_t>{0x16});
    EXPECT_EQ(read[0], 0xC5);

    // A failed transfer leaves the offset where it was.
    EXPECT_EQ(TaviI2CWrite(0xA4, data.data(), 3), EAPI_STATUS_WRITE_ERROR);
    // No device is seeded at 0xA4, so both directions fail. The offset must stay at 0x17, that is
    // 0x16 plus the single byte read last, or the next good read would start in the wrong place.
    EXPECT_EQ(TaviI2CRead(0xA4, read.data(), 2), EAPI_STATUS_READ_ERROR);
    EXPECT_EQ(i2c_state().i2c_current_offset, 0x17);
}

// In mode 2 the caller gives the offset low byte first, 34 12 for 0x1234, and the device gets it
// high byte first. The exchange has to happen in a copy because the caller's data is const.
TEST_P(I2c, ModeTwoSendsTheOffsetHighByteFirstFromACopy) {
    auto& ec = board(kWideEeprom);
    ASSERT_EQ(EApiSetI2CMode(2), EAPI_STATUS_SUCCESS);
    const std::array<std::uint8_t, 3> data{0x34, 0x12, 0x55};
    const auto caller = data;
    EXPECT_EQ(TaviI2CWrite(0xA0, data.data(), 3), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(sent(ec), (std::vector<std::uint8_t>{0x12, 0x34, 0x55}));
    EXPECT_EQ(data, caller) << "the caller's buffer is never exchanged";
    EXPECT_EQ(ec.smbus_device_bytes(0x2F, 0xA0, 0x1234, 1), std::vector<std::uint8_t>{0x55});
    // One data byte after the two offset bytes moves 0x1234 to 0x1235, where D1 D2 are seeded, so
    // the read below shows that the stored offset is really used.
    EXPECT_EQ(i2c_state().i2c_current_offset, 0x1235);

    std::array<std::uint8_t, 2> read{};
    EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 2), EAPI_STATUS_SUCCESS);
    // The stored offset needs no exchange by the caller: 0x1235 goes out as 12 35.
    EXPECT_EQ(sent(ec), (std::vector<std::uint8_t>{0x12, 0x35}));
    EXPECT_EQ(read, (std::array<std::uint8_t, 2>{0xD1, 0xD2}));
    EXPECT_EQ(i2c_state().i2c_current_offset, 0x1237);

    // A register write of mode 2 on a bus: the command's two bytes high first, then the data.
    const std::array<std::uint8_t, 2> word{0x66, 0x77};
    EXPECT_EQ(EApiI2CWriteTransfer(0, 0xA0, 0x1240, word.data(), 2), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(sent(ec), (std::vector<std::uint8_t>{0x12, 0x40, 0x66, 0x77}));
    EXPECT_EQ(word, (std::array<std::uint8_t, 2>{0x66, 0x77}));
    // One byte is too short for a mode-2 write.
    EXPECT_EQ(TaviI2CWrite(0xA0, data.data(), 1), EAPI_STATUS_WRITE_ERROR);
}

// Changing the mode also resets the current offset, while a refused mode changes neither. The test
// first moves the offset to 0x40 so that both outcomes can be seen.
TEST_P(I2c, ModeChanges) {
    board(kEeprom);
    const std::uint8_t offset = 0x40;
    // A write of a single byte carries the offset and no data, so it only places the pointer: the
    // current offset becomes 0x40 itself.
    ASSERT_EQ(TaviI2CWrite(0xA0, &offset, 1), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(i2c_state().i2c_current_offset, 0x40);
    EXPECT_EQ(EApiSetI2CMode(3), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(i2c_state().i2c_mode, 1u);
    EXPECT_EQ(i2c_state().i2c_current_offset, 0x40);
    EXPECT_EQ(EApiSetI2CMode(0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(i2c_state().i2c_current_offset, 0);
    // Mode 0: a read goes straight to the device, from its own pointer.
    std::array<std::uint8_t, 2> read{};
    // The temporary array lives until the end of the full expression, so its pointer is valid for
    // the whole call. The byte sets the device's own pointer to 0x13, the second seeded byte,
    // which is why the read returns C2 C3.
    ASSERT_EQ(TaviI2CWrite(0xA0, std::array<std::uint8_t, 1>{0x13}.data(), 1), 0u);
    EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 2), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(read, (std::array<std::uint8_t, 2>{0xC2, 0xC3}));
    EXPECT_EQ(i2c_state().i2c_current_offset, 0) << "mode 0 keeps no offset";
}

// Transfers that name a bus and a command, in contrast to the vendor calls, which take neither. A
// second device at 0x50 on channel 0x28 shows that the bus number picks the channel.
TEST_P(I2c, RegisterTransfersOnTheBuses) {
    auto& ec = board(kEeprom + "/28:50:00:0A0B0C0D");
    std::array<std::uint8_t, 4> buffer{};
    // Bus 3 is channel 0x28; with a command, its offset byte goes first.
    EXPECT_EQ(EApiI2CReadTransfer(3, 0x50, 0x01, buffer.data(), 4, 3), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(sent(ec), std::vector<std::uint8_t>{0x01});
    // Three bytes were asked for, so the fourth keeps the 0 it was initialised with.
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0x0B, 0x0C, 0x0D, 0x00}));
    // Without a command: four bytes read with nothing written (the device's pointer goes on).
    EXPECT_EQ(EApiI2CReadTransfer(3, 0x50, kNoCommand, buffer.data(), 4, 4), EAPI_STATUS_SUCCESS);
    EXPECT_TRUE(sent(ec).empty());
    // The read before ended at 0x04, behind the four seeded bytes, and unseeded bytes read 0. Had
    // the pointer gone back to 0x01, the buffer would show 0B 0C 0D again.
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0x00, 0x00, 0x00, 0x00}));
    // On the mailbox a read with nothing to write has a command of its own, 14, which is why
    // sent() has to know it too.
    if (!register_block()) {
        EXPECT_EQ(mailbox_requests(ec.operations()).back().command, 14);
    }

    const std::array<std::uint8_t, 2> data{0xE1, 0xE2};
    EXPECT_EQ(EApiI2CWriteTransfer(3, 0x50, 0x08, data.data(), 2), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.smbus_device_bytes(0x28, 0x50, 0x08, 2), (std::vector<std::uint8_t>{0xE1, 0xE2}));
    std::uint8_t byte = 0;
    EXPECT_EQ(EApiI2CReadTransfer(3, 0x50, 0x09, &byte, 1, 1), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0xE2);

    // The raw transfer: the write is the offset, then the read.
    const std::uint8_t offset = 0x12;
    EXPECT_EQ(EApiI2CWriteReadRaw(0, 0xA0, &offset, 1, buffer.data(), 4, 4), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0xC1, 0xC2, 0xC3, 0xC4}));
    EXPECT_EQ(EApiI2CWriteReadRaw(0, 0xA0, nullptr, 0, buffer.data(), 4, 2), EAPI_STATUS_ERROR)
        << "a pure read has no offset to write";

    EXPECT_EQ(EApiI2CProbeDevice(0, 0xA0), EAPI_STATUS_SUCCESS);
    // Buses run from 0 to 3. A missing device on a valid bus is a plain error, while bus 4 is
    // unsupported whatever the address.
    EXPECT_EQ(EApiI2CProbeDevice(0, 0xA2), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiI2CProbeDevice(4, 0xA0), EAPI_STATUS_UNSUPPORTED);
}

// For address 0xF1A0 both transports get the low byte A0, but the high byte F1 only on a write; a
// read leaves 0 in its place.
TEST_P(I2c, TenBitAddressesCarryTheirHighByteOnlyWhenWriting) {
    auto& ec = board(kEeprom);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(EApiI2CReadTransfer(0, 0xF1A0, kNoCommand, buffer.data(), 4, 4), EAPI_STATUS_SUCCESS);
    // The address lies in hardware RAM 0x02 and 0x03 on the register block and in registers 3 and
    // 4 on the mailbox, low byte first in both.
    if (register_block()) {
        EXPECT_EQ(ec.hw_ram(0x02), 0xA0);
        EXPECT_EQ(ec.hw_ram(0x03), 0x00);
    } else {
        EXPECT_EQ(ec.mailbox_register(3), 0xA0);
        EXPECT_EQ(ec.mailbox_register(4), 0x00);
    }
    const std::array<std::uint8_t, 2> data{0x20, 0x21};
    EXPECT_EQ(EApiI2CWriteTransfer(0, 0xF1A0, kNoCommand, data.data(), 2), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(register_block() ? ec.hw_ram(0x02) : ec.mailbox_register(3), 0xA0);
    EXPECT_EQ(register_block() ? ec.hw_ram(0x03) : ec.mailbox_register(4), 0xF1);
}

// Bad arguments must be refused before the controller is touched, with a status that tells a bad
// parameter, a bad length and an unknown bus apart.
TEST_P(I2c, ArgumentChecks) {
    auto& ec = board(kEeprom);
    std::array<std::uint8_t, 8> buffer{};
    const std::uint8_t* none = nullptr;
    struct Case {
        const char* what;
        std::uint32_t status;
        std::uint32_t expected;
    };
    // The calls run while this array is being initialised, in the order written; the loop below
    // only compares. Some rows also fix the order of the checks: the speed query on bus 4 has a
    // null pointer too, yet must answer unsupported, so the bus is judged first. In the raw
    // transfer the write count is held against the read buffer's length as well, hence 3 against 2
    // is refused although nothing is to be read.
    const Case cases[] = {
        {"bus cap without pointer", EApiI2CGetBusCap(0, nullptr), EAPI_STATUS_INVALID_PARAMETER},
        {"bus cap of bus 4", EApiI2CGetBusCap(4, reinterpret_cast<std::uint32_t*>(buffer.data())),
         EAPI_STATUS_UNSUPPORTED},
        {"raw: one byte to write without a buffer",
         EApiI2CWriteReadRaw(0, 0xA0, nullptr, 1, buffer.data(), 8, 1),
         EAPI_STATUS_INVALID_PARAMETER},
        {"raw: one byte to read without a buffer",
         EApiI2CWriteReadRaw(0, 0xA0, buffer.data(), 1, nullptr, 8, 1),
         EAPI_STATUS_INVALID_PARAMETER},
        {"raw: nothing to move",
         EApiI2CWriteReadRaw(0, 0xA0, buffer.data(), 0, buffer.data(), 8, 0),
         EAPI_STATUS_INVALID_PARAMETER},
        {"raw: write count above the read buffer",
         EApiI2CWriteReadRaw(0, 0xA0, buffer.data(), 3, buffer.data(), 2, 0),
         EAPI_STATUS_INVALID_BLOCK_LENGTH},
        {"raw: read count above the read buffer",
         EApiI2CWriteReadRaw(0, 0xA0, buffer.data(), 1, buffer.data(), 2, 3),
         EAPI_STATUS_INVALID_BLOCK_LENGTH},
        {"raw: bus 4", EApiI2CWriteReadRaw(4, 0xA0, buffer.data(), 1, buffer.data(), 2, 1),
         EAPI_STATUS_UNSUPPORTED},
        {"read: no buffer", EApiI2CReadTransfer(0, 0xA0, 0, nullptr, 4, 4),
         EAPI_STATUS_INVALID_PARAMETER},
        {"read: count 0", EApiI2CReadTransfer(0, 0xA0, 0, buffer.data(), 4, 0),
         EAPI_STATUS_INVALID_PARAMETER},
        {"read: buffer length 0", EApiI2CReadTransfer(0, 0xA0, 0, buffer.data(), 0, 4),
         EAPI_STATUS_INVALID_PARAMETER},
        {"read: count 5 into 4", EApiI2CReadTransfer(0, 0xA0, 0, buffer.data(), 4, 5),
         EAPI_STATUS_INVALID_BLOCK_LENGTH},
        {"read: bus 4", EApiI2CReadTransfer(4, 0xA0, 0, buffer.data(), 4, 4),
         EAPI_STATUS_UNSUPPORTED},
        {"write: no buffer", EApiI2CWriteTransfer(0, 0xA0, 0, nullptr, 4),
         EAPI_STATUS_INVALID_PARAMETER},
        {"write: count 0", EApiI2CWriteTransfer(0, 0xA0, 0, buffer.data(), 0),
         EAPI_STATUS_INVALID_PARAMETER},
        {"write: bus 4", EApiI2CWriteTransfer(4, 0xA0, 0, buffer.data(), 1),
         EAPI_STATUS_UNSUPPORTED},
        {"speed: no pointer", EApiGetI2CSMBFrequency(0, nullptr), EAPI_STATUS_INVALID_PARAMETER},
        {"speed: bus 4", EApiGetI2CSMBFrequency(4, nullptr), EAPI_STATUS_UNSUPPORTED},
        {"speed 200", EApiSetI2CSMBFrequency(0, 200), EAPI_STATUS_INVALID_PARAMETER},
        {"speed of bus 4", EApiSetI2CSMBFrequency(4, 100), EAPI_STATUS_UNSUPPORTED},
        {"vendor read: no buffer", TaviI2CRead(0xA0, nullptr, 1), EAPI_STATUS_INVALID_PARAMETER},
        {"vendor write: no data", TaviI2CWrite(0xA0, none, 1), EAPI_STATUS_INVALID_PARAMETER},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
    std::uint32_t length = 0;
    EXPECT_EQ(EApiI2CGetBusCap(3, &length), EAPI_STATUS_SUCCESS);
    // The capability is 32 on both transports, though a mailbox write may carry 41 bytes.
    EXPECT_EQ(length, 32u);
}

// Tries one byte past each limit, then exactly the limit. The offset byte uses up room, so a bus
// write of write_limit() data bytes with a command is already one too long.
TEST_P(I2c, EachTransportCarriesWhatItCanAndRefusesMoreUntouched) {
    auto& ec = board(kEeprom);
    std::vector<std::uint8_t> data(write_limit() + 1);
    // Byte 0 becomes the offset 0x40 and each later byte equals the address it is stored at, 0x41
    // at data[1] and so on. After the final write the device holds the data from data[1] on,
    // starting at 0x40.
    std::iota(data.begin(), data.end(), std::uint8_t{0x40});
    const auto caller = data;
    EXPECT_EQ(TaviI2CWrite(0xA0, data.data(), write_limit() + 1), EAPI_STATUS_INVALID_BLOCK_LENGTH);
    EXPECT_EQ(EApiI2CWriteTransfer(0, 0xA0, 0x40, data.data(), write_limit()),
              EAPI_STATUS_INVALID_BLOCK_LENGTH)
        << "the offset byte counts";
    // Reads longer than the transport carries follow the same rule as writes: a block length
    // the caller may not ask for.
    std::vector<std::uint8_t> read(300);
    if (register_block()) {
        EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 33), EAPI_STATUS_INVALID_BLOCK_LENGTH);
        EXPECT_EQ(EApiI2CReadTransfer(0, 0xA0, 0, read.data(), 300, 33),
                  EAPI_STATUS_INVALID_BLOCK_LENGTH);
    } else {
        // A mailbox read with no command is refused at 42 bytes. One led by an offset may be
        // longer, as it can go through the buffer RAM, and is refused here at 257.
        EXPECT_EQ(EApiI2CReadTransfer(0, 0xA0, kNoCommand, read.data(), 300, 42),
                  EAPI_STATUS_INVALID_BLOCK_LENGTH);
        EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 257), EAPI_STATUS_INVALID_BLOCK_LENGTH);
    }
    EXPECT_EQ(EApiI2CWriteReadRaw(0, 0xA0, data.data(), 1, read.data(), 300, 300),
              EAPI_STATUS_INVALID_BLOCK_LENGTH);
    // All the refusals above must come before any controller access; a transfer cut short to the
    // limit would show up here.
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());

    // The full limit succeeds: 32 bytes are the offset and 31 of data, 41 are the offset and 40.
    EXPECT_EQ(TaviI2CWrite(0xA0, data.data(), write_limit()), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(data, caller);
    EXPECT_EQ(ec.smbus_device_bytes(0x2F, 0xA0, 0x40, write_limit() - 1),
              std::vector<std::uint8_t>(data.begin() + 1, data.begin() + write_limit()));
}

TEST_P(I2c, NotInitialised) {
    // The controller is installed but EApiLibInitialize is not called, so each export must answer
    // for itself that the library is not ready.
    install_controller(std::string(GetParam().configuration) + "," + kChannelItems);
    std::uint8_t byte = 0;
    std::uint32_t value = 0;
    for (const std::uint32_t status :
         {EApiSetI2CMode(0), EApiI2CGetBusCap(0, &value),
          EApiI2CWriteReadRaw(0, 0xA0, &byte, 1, &byte, 1, 1),
          EApiI2CReadTransfer(0, 0xA0, 0, &byte, 1, 1), EApiI2CWriteTransfer(0, 0xA0, 0, &byte, 1),
          EApiI2CProbeDevice(0, 0xA0), EApiGetI2CSMBFrequency(0, &value),
          EApiSetI2CSMBFrequency(0, 100), TaviI2CRead(0xA0, &byte, 1),
          TaviI2CWrite(0xA0, &byte, 1)}) {
        EXPECT_EQ(status, EAPI_STATUS_NOT_INITIALIZED);
    }
    // The refused EApiSetI2CMode(0) in the list must not have changed the mode from its default of
    // 1.
    EXPECT_EQ(i2c_state().i2c_mode, 1u);
}

INSTANTIATE_TEST_SUITE_P(Kelvra, I2c, ::testing::ValuesIn(kI2cGenerations), generation_name);

// A suite of its own: GoogleTest does not run the I2c tests again for a derived fixture, so only
// those defined under this name run here.
class I2cRegisterBlock : public I2c {};

// A channel left enabled after a failure would stay open for later transfers. The disable is owed
// only if the controller confirmed the enable, so the trace must pair each confirmed 0x8C with an
// 0x8D.
TEST_P(I2cRegisterBlock, EveryFailureDisablesTheChannelItEnabled) {
    struct Case {
        const char* settings;
        bool enabled;  // the enable was echoed, so a disable must follow
    };
    for (const Case c : {Case{"smbus_done=never", true}, Case{"smbus_done=12", true},
                         Case{"enable_echo=none", false}}) {
        auto& ec = board(kEeprom + "," + c.settings);
        const std::uint8_t offset = 0x10;
        EXPECT_EQ(TaviI2CWrite(0xA0, &offset, 1), EAPI_STATUS_WRITE_ERROR) << c.settings;
        std::uint8_t byte = 0;
        EXPECT_EQ(EApiI2CReadTransfer(0, 0xA0, kNoCommand, &byte, 1, 1), EAPI_STATUS_ERROR);
        EXPECT_TRUE(ec.enabled_channels().empty()) << c.settings;
        const auto disables = index_command_data(ec.operations(), 0x8D);
        // Two calls fail in each round, the write and the read, so two enables are always tried.
        // Two disables follow if the enable was echoed, none otherwise.
        EXPECT_EQ(disables.size(), c.enabled ? 2u : 0u) << c.settings;
        EXPECT_EQ(index_command_data(ec.operations(), 0x8C).size(), 2u) << c.settings;
        // The library's state outlives a board, so it is reset before the next settings are
        // installed.
        reset_library();
    }
    // A channel that does not echo its select is never enabled.
    auto& ec = board(kEeprom + ",echo=28");
    const std::uint8_t offset = 0x10;
    EXPECT_EQ(TaviI2CWrite(0xA0, &offset, 1), EAPI_STATUS_WRITE_ERROR);
    EXPECT_TRUE(index_command_data(ec.operations(), 0x8C).empty());
}

// On this transport the speed calls succeed without doing anything: the query reports 0 and a
// valid speed is accepted and dropped. Starting from 99 proves that the 0 was written.
TEST_P(I2cRegisterBlock, BusSpeedIsNotSetHere) {
    auto& ec = board();
    std::uint32_t khz = 99;
    EXPECT_EQ(EApiGetI2CSMBFrequency(0, &khz), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(khz, 0u);
    EXPECT_EQ(EApiSetI2CSMBFrequency(0, 400), EAPI_STATUS_SUCCESS);
    EXPECT_TRUE(ec.operations().empty());
}

// A controller whose RAM access fails at any one use during a transfer, a write of the
// transfer's bytes to extend RAM included: the transfer is whole or fails with its status and
// the caller's buffer as it was. The EEPROM at 0xA0 on bus 0 (channel 0x2F) holds B0 to BF.
TEST_P(I2cRegisterBlock, TransferIsWholeOrFailsUntouched) {
    using Buffer = std::array<std::uint8_t, 4>;
    // EE is not among the device's bytes B0 to BF, so a byte the transfer stored cannot be
    // mistaken for one it left alone.
    constexpr Buffer kUntouched{0xEE, 0xEE, 0xEE, 0xEE};
    // Judges a write by the device, not by a buffer: the pairs are the address and value of each
    // byte a successful write should have changed.
    const auto written = [](const sim::ec::Controller& ec, std::uint32_t status,
                            std::uint32_t failure,
                            std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> bytes) {
        return write_result(ec, status, failure, 0x2F, 0xA0, fault_device_after(bytes));
    };
    struct Case {
        const char* name;
        std::function<CallResult(sim::ec::Controller&)> call;
    };
    const Case cases[] = {
        {"read transfer at a command",
         [&](sim::ec::Controller&) {
             Buffer buffer = kUntouched;
             // Three bytes from command 4 are B4 B5 B6. The fourth element stays EE even on
             // success, so a read running past its count is caught as well.
             const auto status = EApiI2CReadTransfer(0, 0xA0, 4, buffer.data(), 4, 3);
             return read_result(status, EAPI_STATUS_ERROR, buffer, Buffer{0xB4, 0xB5, 0xB6, 0xEE},
                                kUntouched);
         }},
        {"raw write then read",
         [&](sim::ec::Controller&) {
             Buffer buffer = kUntouched;
             const std::uint8_t offset = 0x06;
             const auto status = EApiI2CWriteReadRaw(0, 0xA0, &offset, 1, buffer.data(), 4, 2);
             return read_result(status, EAPI_STATUS_ERROR, buffer, Buffer{0xB6, 0xB7, 0xEE, 0xEE},
                                kUntouched);
         }},
        {"vendor read from the offset",
         [&](sim::ec::Controller&) {
             // A successful vendor read moves the offset on by 2. Setting the mode again puts it
             // back to 0, so B0 B1 is the right answer however often the case is repeated.
             EXPECT_EQ(EApiSetI2CMode(1), EAPI_STATUS_SUCCESS);  // the offset back to 0
             Buffer buffer = kUntouched;
             const auto status = TaviI2CRead(0xA0, buffer.data(), 2);
             return read_result(status, EAPI_STATUS_READ_ERROR, buffer,
                                Buffer{0xB0, 0xB1, 0xEE, 0xEE}, kUntouched);
         }},
        {"write transfer at a command",
         [&](sim::ec::Controller& ec) {
             const std::array<std::uint8_t, 3> data{1, 2, 3};
             return written(ec, EApiI2CWriteTransfer(0, 0xA0, 8, data.data(), 3), EAPI_STATUS_ERROR,
                            {{8, 1}, {9, 2}, {10, 3}});
         }},
        {"vendor write at an offset",
         [&](sim::ec::Controller& ec) {
             // The first byte is the offset in mode 1, so just one byte of the device changes:
             // address 5 becomes 5A.
             const std::array<std::uint8_t, 2> data{0x05, 0x5A};
             return written(ec, TaviI2CWrite(0xA0, data.data(), 2), EAPI_STATUS_WRITE_ERROR,
                            {{5, 0x5A}});
         }},
    };
    auto faults = ram_access_faults(GetParam().mailbox_tables);
    // The bytes to write go to extend RAM; on the index port a write the controller takes
    // without carrying it out cannot be told there, as that space has no read command.
    if (!GetParam().mailbox_tables) faults.push_back({CommandFault::Kind::Rejected, 0x87});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const unsigned failed = fault_at_every_use(
            [&]() -> sim::ec::Controller& {
                // Each run gets a newly seeded device; otherwise the bytes of an earlier
                // successful write would hide a later one that failed.
                return board(std::string("smbus=2F:A0:00:") + kFaultDeviceBytes);
            },
            faults, c.call);
        // Guards against an empty sweep: if no injected fault made the call fail, the checks above
        // would have proved nothing about failures.
        EXPECT_GT(failed, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Kelvra, I2cRegisterBlock, ::testing::ValuesIn(kRegisterBlockGenerations),
                         generation_name);

class I2cMailbox : public I2c {};

// A read of 100 bytes does not fit the mailbox registers, yet it must arrive whole and move the
// offset like a short one. As each byte holds its own address, a page swapped or repeated would
// show at once.
TEST_P(I2cMailbox, LongReadsUseTheBufferRam) {
    // Bytes 0x00 to 0x7F hold their own address.
    std::string contents = "smbus=2F:A0:00:";
    for (int i = 0; i < 128; ++i) {
        // Room for two hex digits and the terminating zero.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", i);
        contents += hex;
    }
    auto& ec = board(contents);
    const std::uint8_t offset = 0x10;
    ASSERT_EQ(TaviI2CWrite(0xA0, &offset, 1), EAPI_STATUS_SUCCESS);
    std::vector<std::uint8_t> read(100, 0xEE);
    EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 100), EAPI_STATUS_SUCCESS);
    // The last byte expected is 0x10 + 99 = 0x73, inside the seeded range and different from the
    // EE fill.
    for (std::size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], 0x10 + i) << i;
    const auto requests = mailbox_requests(ec.operations());
    EXPECT_TRUE(std::any_of(requests.begin(), requests.end(),
                            [](const MailboxRequest& rq) { return rq.command == 0x01; }));
    EXPECT_EQ(sent(ec), std::vector<std::uint8_t>{0x10});
    EXPECT_EQ(i2c_state().i2c_current_offset, 0x10 + 100);
}

// A long read whose buffer-RAM pages the controller refuses is a read error, not zeros: the
// caller's buffer and the current offset stay as they were.
TEST_P(I2cMailbox, LongReadWhoseBufferRamPageIsRefusedFails) {
    // Each pair of digits makes one byte, so 128 characters seed 64 bytes of 0x77, more than the
    // 48 read.
    auto& ec = board("smbus=2F:A0:00:" + std::string(2 * 64, '7'));
    ec.set_refused_mailbox_command(0xC1, true);
    std::vector<std::uint8_t> read(48, 0xEE);
    EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 48), EAPI_STATUS_READ_ERROR);
    EXPECT_EQ(EApiI2CReadTransfer(0, 0xA0, 0x00, read.data(), 48, 48), EAPI_STATUS_ERROR);
    EXPECT_EQ(read, std::vector<std::uint8_t>(48, 0xEE));
    // A failed read must not count as progress, or the repeat below would begin at 0x30.
    EXPECT_EQ(i2c_state().i2c_current_offset, 0);
    // The same read on the same controller now succeeds, so the refused page was the cause of the
    // errors and they left nothing behind.
    ec.set_refused_mailbox_command(0xC1, false);
    EXPECT_EQ(TaviI2CRead(0xA0, read.data(), 48), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(read, std::vector<std::uint8_t>(48, 0x77));
}

TEST_P(I2cMailbox, BusSpeedCodes) {
    auto& ec = board("clock=29:1");
    struct Case {
        std::uint32_t bus;
        std::uint32_t khz;
        std::uint8_t channel;
        std::pair<std::uint8_t, std::uint8_t> clock;
    };
    // 50, 100 and 400 kHz have the codes 1, 2 and 3 with a second byte of 0. For 75 the code is 0
    // and the second byte carries the number itself. The rows also cover the channel of each bus:
    // 0x2F, 0x29, 0x2A and 0x28 for buses 0 to 3.
    for (const Case& c : {Case{0, 400, 0x2F, {3, 0}}, Case{3, 75, 0x28, {0, 75}},
                          Case{2, 50, 0x2A, {1, 0}}, Case{1, 100, 0x29, {2, 0}}}) {
        EXPECT_EQ(EApiSetI2CSMBFrequency(c.bus, c.khz), EAPI_STATUS_SUCCESS) << c.khz;
        EXPECT_EQ(ec.smbus_clock(c.channel), c.clock) << c.khz;
        std::uint32_t khz = 0;
        EXPECT_EQ(EApiGetI2CSMBFrequency(c.bus, &khz), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(khz, c.khz);
    }
    // A code the library does not know leaves the caller's value.
    ec.on_mailbox_command(0x34, [](std::array<std::uint8_t, 48>& r) {
        r[3] = 7;
        return std::uint8_t{1};
    });
    std::uint32_t khz = 123;
    // The status is still success, so a caller can notice an unknown code only by its own value
    // being unchanged.
    EXPECT_EQ(EApiGetI2CSMBFrequency(0, &khz), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(khz, 123u);
}

TEST_P(I2cMailbox, FailedSpeedRequestIsAnError) {
    // Refuses both commands, 0x34 for the query and 0x35 for setting the speed. Unlike an unknown
    // code, a refusal is reported as an error.
    board("refuse=34/35");
    std::uint32_t khz = 123;
    EXPECT_EQ(EApiGetI2CSMBFrequency(0, &khz), EAPI_STATUS_ERROR);
    EXPECT_EQ(khz, 123u);
    EXPECT_EQ(EApiSetI2CSMBFrequency(0, 100), EAPI_STATUS_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Kelvra, I2cMailbox, ::testing::ValuesIn(kMailboxGenerations),
                         generation_name);

// A plain fixture without parameters, as there is a single command-port configuration to test.
class I2cCommandPort : public SimulatedBoard {};

TEST_F(I2cCommandPort, HasNoI2c) {
    auto& ec =
        install_controller(std::string(kCommandPortBoard) + "," + kChannelItems + "," + kEeprom);
    ASSERT_EQ(EApiLibInitialize(), 0u);
    // Initialisation may talk to the controller; clearing the trace makes the empty check at the
    // end speak for the I2C calls alone.
    ec.clear_trace();
    std::array<std::uint8_t, 2> bytes{0x10, 0x11};
    std::uint32_t khz = 0;
    // The arguments are valid, so the failure comes from the missing transport. The vendor calls
    // report it as a read or write error, the others as a plain error.
    EXPECT_EQ(EApiI2CReadTransfer(0, 0xA0, 0, bytes.data(), 2, 2), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiI2CWriteTransfer(0, 0xA0, 0, bytes.data(), 2), EAPI_STATUS_ERROR);
    EXPECT_EQ(TaviI2CRead(0xA0, bytes.data(), 2), EAPI_STATUS_READ_ERROR);
    EXPECT_EQ(TaviI2CWrite(0xA0, bytes.data(), 2), EAPI_STATUS_WRITE_ERROR);
    EXPECT_EQ(EApiGetI2CSMBFrequency(0, &khz), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiSetI2CSMBFrequency(0, 100), EAPI_STATUS_ERROR);
    EXPECT_TRUE(ec.operations().empty());
}

// Without I2C every transfer is refused before the caller's bytes are read: a count larger
// than the caller's buffer is never followed, as the other kinds refuse counts beyond their
// transport.
TEST_F(I2cCommandPort, RefusesBeforeReadingTheCallersBytes) {
    auto& ec =
        install_controller(std::string(kCommandPortBoard) + "," + kChannelItems + "," + kEeprom);
    ASSERT_EQ(EApiLibInitialize(), 0u);
    ec.clear_trace();
    // Just two bytes stand behind counts of 300, so an export that copied the data before refusing
    // would read past the end of the vector.
    const std::vector<std::uint8_t> two{0x10, 0x11};
    std::vector<std::uint8_t> room(300, 0xEE);
    // The offset is none, one byte or two depending on the mode, so the refusal has to come first
    // in all three.
    for (const std::uint32_t mode : {0u, 1u, 2u}) {
        ASSERT_EQ(EApiSetI2CMode(mode), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(EApiI2CWriteReadRaw(0, 0xA0, two.data(), 300, room.data(), 300, 0),
                  EAPI_STATUS_ERROR);
        // With a read count as well, this takes the combined write and read, while the call above
        // only writes.
        EXPECT_EQ(EApiI2CWriteReadRaw(3, 0xA0, two.data(), 300, room.data(), 300, 300),
                  EAPI_STATUS_ERROR);
        EXPECT_EQ(EApiI2CWriteTransfer(1, 0xA0, 0x10, two.data(), 300), EAPI_STATUS_ERROR);
        EXPECT_EQ(EApiI2CWriteTransfer(2, 0xF0A0, 0x40000000, two.data(), 300), EAPI_STATUS_ERROR);
        EXPECT_EQ(TaviI2CWrite(0xA0, two.data(), 300), EAPI_STATUS_WRITE_ERROR);
        EXPECT_EQ(TaviI2CRead(0xA0, room.data(), 300), EAPI_STATUS_READ_ERROR);
        EXPECT_EQ(EApiI2CReadTransfer(0, 0xA0, 0x10, room.data(), 300, 300), EAPI_STATUS_ERROR);
    }
    // The read buffer is large enough for the count, so this checks that a refused read leaves it
    // as it was, not that it avoids an overrun.
    EXPECT_EQ(room, std::vector<std::uint8_t>(300, 0xEE));
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
}

}  // namespace
}  // namespace boardlib_test
