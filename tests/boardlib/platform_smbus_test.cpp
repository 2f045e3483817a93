// The chipset SMBus exports on the simulated board: each protocol as one driver request with the
// shared record (every request shows in the trace), the second try of the byte transfers, the
// scan's two reads, the block limits and the VyrLibSMBus* wrappers.

#include <gtest/gtest.h>

#include <array>

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "sim/ec/sim_registry.h"
#include "tests/boardlib/channel_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;
using sim::ec::S;

// Functions of the driver's requests.
constexpr std::uint16_t kWriteQuick = 0xB9E;
constexpr std::uint16_t kScan = 0xB9F;
constexpr std::uint16_t kReadQuick = 0xBA0;
constexpr std::uint16_t kSendByte = 0xBA1;
constexpr std::uint16_t kReceiveByte = 0xBA2;
constexpr std::uint16_t kWriteByte = 0xBA3;
constexpr std::uint16_t kReadByte = 0xBA4;
constexpr std::uint16_t kWriteWord = 0xBA5;
constexpr std::uint16_t kReadWord = 0xBA6;
constexpr std::uint16_t kWriteBlock = 0xBA7;
constexpr std::uint16_t kReadBlock = 0xBA8;
constexpr std::uint16_t kReset = 0xBB8;

// 0xA0: bytes 00 5A at 0, 0x1234 as a word at 0x20, 0x01 to 0x24 from 0x40. 0x52: all zero.
const std::string kDevices =
    "chipset=A0:00:005A/A2:20:3412/A4:40:0102030405060708090A0B0C0D0E0F101112131415161718191A1B1C"
    "1D1E1F2021222324/52";

// Runs each TEST_P below once for every board generation that the instantiation supplies, so
// expected traces must hold on all of them.
class PlatformSmbus : public OnEveryGeneration {
  protected:
    // Extra settings follow the device list after a comma. A second chipset= key adds devices
    // rather than replacing the list: the scan test passes chipset=00 and still finds 0xA0.
    sim::ec::Controller& chipset(const std::string& settings = {}) {
        return board(kDevices + (settings.empty() ? "" : "," + settings));
    }
    // Narrows the trace to chipset requests, so that other port traffic does not disturb the
    // counts. The result is a copy and survives a later clear_trace().
    std::vector<sim::ec::PortOp> requests(const sim::ec::Controller& ec) const {
        return chipset_requests(ec.operations());
    }
};

TEST_P(PlatformSmbus, ScanDoublesTheAddressAndReadsTwice) {
    auto& ec = chipset("chipset=00");
    // The device at 0xA0 answers 0 and then 0x5A: present.
    EXPECT_EQ(TaviSMBusScanDevice(0x50), EAPI_STATUS_SUCCESS);
    // 0x50 doubles to 0xA0. The data value is 0xFF in the first request and 0x00, the first
    // answer, in the second: it is not set back between the reads.
    EXPECT_EQ(requests(ec), (std::vector<sim::ec::PortOp>{S(kScan, 0xA0, 0, 0xFF, 1),
                                                          S(kScan, 0xA0, 0, 0x00, 1)}));
    // Without this, front() below would still be the first request of the scan of 0xA0.
    ec.clear_trace();
    // 0x80 doubles to 0x00, where a device of zeros answers nothing but zeros.
    EXPECT_EQ(TaviSMBusScanDevice(0x80), EAPI_STATUS_ERROR);
    // 0x80 * 2 is 0x100, of which the address byte keeps 0x00.
    EXPECT_EQ(requests(ec).front(), S(kScan, 0x00, 0, 0xFF, 1));
    // 0x29 doubles to 0x52, which kDevices lists with zeros only. Zeros in both reads count as
    // nobody there.
    EXPECT_EQ(TaviSMBusScanDevice(0x29), EAPI_STATUS_ERROR) << "nobody at 0x52 answers";
}

TEST_P(PlatformSmbus, ScanThatTheDriverFailsIsItsOwnError) {
    // With scan:once a second attempt would succeed, so the single request and the error together
    // show that a failed scan request is neither repeated nor followed by the second read.
    for (const char* failing : {"scan:once", "scan:always"}) {
        auto& ec = chipset(std::string("chipset_fail=") + failing);
        EXPECT_EQ(TaviSMBusScanDevice(0x50), KELVRA_STATUS_SMBUS_SCAN_ERROR) << failing;
        EXPECT_EQ(requests(ec).size(), 1u);
        reset_library();
    }
    // The second read failing.
    auto& ec = chipset();
    ec.set_chipset_fail(kScan, 0);
    EXPECT_EQ(TaviSMBusScanDevice(0x50), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviSMBusReadQuick(0xA0), EAPI_STATUS_SUCCESS);
}

TEST_P(PlatformSmbus, ByteTransfersTryTwiceTheOthersOnce) {
    // One fault setting with the status and the number of driver requests expected of a byte read
    // and of a word read under it.
    struct Case {
        const char* failing;
        std::uint32_t read_byte, read_word;
        std::size_t byte_requests, word_requests;
    };
    // In the first case the second try rescues the byte read, while the word read has no second
    // try and fails. In the second both tries fail. In the third the two failures use up both
    // tries of the byte read and leave the word read alone.
    for (const Case c :
         {Case{"read_byte:once/read_word:once", EAPI_STATUS_SUCCESS, EAPI_STATUS_ERROR, 2, 1},
          Case{"any:always", EAPI_STATUS_READ_ERROR, EAPI_STATUS_ERROR, 2, 1},
          Case{"read_byte:2", EAPI_STATUS_READ_ERROR, EAPI_STATUS_SUCCESS, 2, 1}}) {
        auto& ec = chipset(std::string("chipset_fail=") + c.failing);
        // A marker that no expected answer uses: still 0xEE after a failed read means the caller's
        // byte was not touched.
        std::uint8_t byte = 0xEE;
        EXPECT_EQ(TaviSMBusReadByte(0xA0, 0x01, &byte), c.read_byte) << c.failing;
        // 0x5A is the byte at offset 1 of the device at 0xA0.
        EXPECT_EQ(byte, c.read_byte == EAPI_STATUS_SUCCESS ? 0x5A : 0xEE) << c.failing;
        EXPECT_EQ(requests(ec).size(), c.byte_requests) << c.failing;
        // The word read is counted on its own, without the one or two requests of the byte read.
        ec.clear_trace();
        std::uint16_t word = 0;
        EXPECT_EQ(TaviSMBusReadWord(0xA2, 0x20, &word), c.read_word) << c.failing;
        EXPECT_EQ(requests(ec).size(), c.word_requests) << c.failing;
        reset_library();
    }
    auto& ec = chipset("chipset_fail=write_byte:always");
    EXPECT_EQ(TaviSMBusWriteByte(0xA0, 0x01, 0x33), EAPI_STATUS_WRITE_ERROR);
    // The second try repeats the same request unchanged, with the data byte 0x33 still in place.
    EXPECT_EQ(requests(ec), (std::vector<sim::ec::PortOp>(2, S(kWriteByte, 0xA0, 0x01, 0x33, 1))));
    // A stale error in the record is not taken for the next transfer's.
    EXPECT_EQ(TaviSMBusReset(), EAPI_STATUS_SUCCESS);
}

TEST_P(PlatformSmbus, EveryProtocolReachesTheDevice) {
    auto& ec = chipset();
    // Words travel low byte first, so 0xBEEF is stored as EF at 0x30 and BE at 0x31. The byte
    // write to 0x31 further down replaces the BE.
    EXPECT_EQ(TaviSMBusWriteWord(0xA2, 0x30, 0xBEEF), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.chipset_device_bytes(0xA2, 0x30, 2), (std::vector<std::uint8_t>{0xEF, 0xBE}));
    std::uint16_t word = 0;
    EXPECT_EQ(TaviSMBusReadWord(0xA2, 0x20, &word), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(TaviSMBusWriteByte(0xA2, 0x31, 0x11), EAPI_STATUS_SUCCESS);
    std::uint8_t byte = 0;
    EXPECT_EQ(TaviSMBusReadByte(0xA2, 0x31, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0x11);
    // The byte sent sets the device's current offset and the receive reads from there. Sending
    // 0x30 therefore has to come first for the receive to return 0xEF, the low byte of the word
    // written above.
    EXPECT_EQ(TaviSMBusSendByte(0xA2, 0x30), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviSMBusReceiveByte(0xA2, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0xEF);
    EXPECT_EQ(TaviSMBusWriteQuick(0xA2), EAPI_STATUS_SUCCESS);
    // No device is configured at 0xA6, so this call and the next two fail, each with the status of
    // its own kind of transfer.
    EXPECT_EQ(TaviSMBusReadQuick(0xA6), EAPI_STATUS_ERROR);
    EXPECT_EQ(TaviSMBusReceiveByte(0xA6, &byte), EAPI_STATUS_READ_ERROR);
    EXPECT_EQ(TaviSMBusSendByte(0xA6, 1), EAPI_STATUS_WRITE_ERROR);
    EXPECT_EQ(TaviSMBusReset(), EAPI_STATUS_SUCCESS);
    const auto seen = requests(ec);
    // Eleven calls give eleven requests. The failed receive and send at 0xA6 are thus not tried
    // again, unlike the register byte transfers. The indices below follow the order of the calls.
    ASSERT_EQ(seen.size(), 11u);
    // The last value is the byte count: 2 for a word, 1 for a byte, 0 for the quick commands and
    // the reset. The word itself does not show in the data byte, which stays 0xFF.
    EXPECT_EQ(seen[0], S(kWriteWord, 0xA2, 0x30, 0xFF, 2));
    EXPECT_EQ(seen[1], S(kReadWord, 0xA2, 0x20, 0xFF, 2));
    // A sent byte travels as data, with the offset left at 0.
    EXPECT_EQ(seen[4], S(kSendByte, 0xA2, 0x00, 0x30, 1));
    EXPECT_EQ(seen[5], S(kReceiveByte, 0xA2, 0x00, 0xFF, 1));
    EXPECT_EQ(seen[6], S(kWriteQuick, 0xA2, 0, 0, 0));
    EXPECT_EQ(seen[7], S(kReadQuick, 0xA6, 0, 0, 0));
    EXPECT_EQ(seen[10], S(kReset, 0, 0, 0, 0));
}

TEST_P(PlatformSmbus, BlocksStayWithinThirtyTwoBytesAndTheCallersBuffer) {
    auto& ec = chipset();
    // One byte more than a block may hold, with the values 0x80 to 0xA0, so that a 33rd byte sent
    // by mistake would show up as 0xA0 in the device.
    std::array<std::uint8_t, 33> block{};
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(0x80 + i);
    // Kept to show that a write leaves the caller's buffer as it was.
    const auto sent = block;
    EXPECT_EQ(TaviSMBusWriteBlock(0xA4, 0x80, block.data(), 32), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(block, sent);
    std::vector<std::uint8_t> stored(block.begin(), block.begin() + 32);
    stored.push_back(0);  // the 33rd byte was not sent
    EXPECT_EQ(ec.chipset_device_bytes(0xA4, 0x80, 33), stored);
    EXPECT_EQ(requests(ec), std::vector<sim::ec::PortOp>{S(kWriteBlock, 0xA4, 0x80, 0xFF, 32)});
    ec.clear_trace();
    // 33 is refused before the driver is asked, hence the empty trace.
    EXPECT_EQ(TaviSMBusWriteBlock(0xA4, 0x80, block.data(), 33), EAPI_STATUS_ERROR);
    EXPECT_TRUE(requests(ec).empty());
    EXPECT_EQ(TaviSMBusWriteBlock(0xA4, 0x80, block.data(), 0x100), EAPI_STATUS_SUCCESS)
        << "the count's low byte: nothing to write, still one request";
    EXPECT_EQ(requests(ec), std::vector<sim::ec::PortOp>{S(kWriteBlock, 0xA4, 0x80, 0xFF, 0)});

    ec.clear_trace();
    std::array<std::uint8_t, 8> buffer{};
    buffer.fill(0xEE);
    // The count goes in as the size wanted and comes back as the size copied. A refused call
    // leaves it at 33.
    std::uint8_t count = 33;
    EXPECT_EQ(TaviSMBusReadBlock(0xA4, 0x40, buffer.data(), &count), EAPI_STATUS_ERROR);
    EXPECT_EQ(count, 33);
    EXPECT_TRUE(requests(ec).empty());
    // The device sends 32 bytes; only the four asked for are copied.
    count = 4;
    EXPECT_EQ(TaviSMBusReadBlock(0xA4, 0x40, buffer.data(), &count), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(count, 4);
    // The 0xEE bytes behind the fourth prove that the copy stops at the caller's count and not at
    // the 32 bytes the device sent.
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0xEE, 0xEE, 0xEE, 0xEE}));
    std::array<std::uint8_t, 32> whole{};
    count = 32;
    EXPECT_EQ(TaviSMBusReadBlock(0xA4, 0x40, whole.data(), &count), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(count, 32);
    // The contents start with 0x01 at 0x40, so index 31 holds 0x20.
    EXPECT_EQ(whole[31], 0x20);
}

TEST_P(PlatformSmbus, MultiByteTransfersGoRegisterByRegister) {
    auto& ec = chipset("chipset_fail=read_byte:0");
    const std::array<std::uint8_t, 3> data{0x31, 0x32, 0x33};
    const auto sent = data;
    const auto start = ec.now_ms();
    EXPECT_EQ(TaviSMBusWriteByteMulti(0xA2, 0x50, data.data(), 3), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(data, sent);
    EXPECT_EQ(ec.chipset_device_bytes(0xA2, 0x50, 3),
              (std::vector<std::uint8_t>{0x31, 0x32, 0x33}));
    // The last byte is followed by a pause too: 3 * 5 = 15, where pauses only between bytes would
    // give 10.
    EXPECT_EQ(ec.now_ms() - start, 15u) << "5 ms after every byte";
    std::array<std::uint8_t, 4> read{};
    read.fill(0xEE);
    EXPECT_EQ(VyrLibSMBusReadByteMulti(0xA2, 0x50, read.data(), 3), EAPI_STATUS_SUCCESS);
    // The fourth byte lies beyond the count and has to keep its marker.
    EXPECT_EQ(read, (std::array<std::uint8_t, 4>{0x31, 0x32, 0x33, 0xEE}));
    ec.clear_trace();
    // The count's low byte is 0, so the loop over registers never starts. The block write with the
    // same count still sends one request.
    EXPECT_EQ(TaviSMBusReadByteMulti(0xA2, 0x50, read.data(), 0x100), EAPI_STATUS_SUCCESS);
    EXPECT_TRUE(requests(ec).empty());
    // A failed byte ends the transfer with the bytes before it kept, without a second try.
    read.fill(0xEE);
    ec.set_chipset_fail(kReadByte, 0);
    EXPECT_EQ(TaviSMBusReadByte(0xA2, 0x50, read.data()), EAPI_STATUS_SUCCESS);
    read.fill(0xEE);
    ec.clear_trace();
    EXPECT_EQ(TaviSMBusReadByteMulti(0xA0, 0x00, read.data(), 1), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(read[0], 0x00);
    // The first byte fails and ends the transfer. The two requests counted below are the single
    // read before this call and that one failed byte, so there was no second try.
    EXPECT_EQ(TaviSMBusReadByteMulti(0xA6, 0x00, read.data(), 3), EAPI_STATUS_ERROR);
    EXPECT_EQ(requests(ec).size(), 2u);
}

TEST_P(PlatformSmbus, VyrLibWrappersCallTheVendorExports) {
    auto& ec = chipset();
    std::uint16_t word = 0;
    // A null pointer is refused before any request goes out.
    EXPECT_EQ(VyrLibSMBusReadWord(0xA2, 0x20, nullptr), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(requests(ec).empty());
    EXPECT_EQ(VyrLibSMBusReadWord(0xA2, 0x20, &word), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(VyrLibSMBusWriteWord(0xA2, 0x22, 0x5678), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(VyrLibSMBusWriteByte(0xA2, 0x24, 0x9A), EAPI_STATUS_SUCCESS);
    std::uint8_t byte = 0;
    EXPECT_EQ(VyrLibSMBusReadByte(0xA2, 0x24, &byte), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(byte, 0x9A);
    const std::array<std::uint8_t, 2> data{0x01, 0x02};
    EXPECT_EQ(VyrLibSMBusWriteByteMulti(0xA2, 0x26, data.data(), 2), EAPI_STATUS_SUCCESS);
    // From 0x22: the word 0x5678 low byte first, then 0x9A, the untouched 0x25 as zero, and the
    // two bytes written at 0x26.
    EXPECT_EQ(ec.chipset_device_bytes(0xA2, 0x22, 6),
              (std::vector<std::uint8_t>{0x78, 0x56, 0x9A, 0x00, 0x01, 0x02}));
}

TEST_P(PlatformSmbus, NullPointersAndTheUninitialisedLibrary) {
    std::uint8_t byte = 0;
    // The same calls run twice, before and after initialisation. As only the expected status
    // changes, the check for an initialised library has to come before the pointer checks.
    const auto refused = [&](std::uint32_t expected) {
        EXPECT_EQ(TaviSMBusReadByte(0xA0, 0, nullptr), expected);
        EXPECT_EQ(TaviSMBusReceiveByte(0xA0, nullptr), expected);
        EXPECT_EQ(TaviSMBusReadWord(0xA0, 0, nullptr), expected);
        EXPECT_EQ(TaviSMBusWriteBlock(0xA0, 0, nullptr, 1), expected);
        // The count passed here is 0, and the null buffer is refused all the same.
        EXPECT_EQ(TaviSMBusReadBlock(0xA0, 0, nullptr, &byte), expected);
        EXPECT_EQ(TaviSMBusReadBlock(0xA0, 0, &byte, nullptr), expected);
        EXPECT_EQ(TaviSMBusReadByteMulti(0xA0, 0, nullptr, 1), expected);
        EXPECT_EQ(TaviSMBusWriteByteMulti(0xA0, 0, nullptr, 1), expected);
        EXPECT_EQ(VyrLibSMBusReadByte(0xA0, 0, nullptr), expected);
        EXPECT_EQ(VyrLibSMBusReadByteMulti(0xA0, 0, nullptr, 1), expected);
        EXPECT_EQ(VyrLibSMBusReadWord(0xA0, 0, nullptr), expected);
        EXPECT_EQ(VyrLibSMBusWriteByteMulti(0xA0, 0, nullptr, 1), expected);
    };
    // Installs the controller but does not initialise the library, so a missing board cannot be
    // the reason for the refusals.
    install_controller(std::string(GetParam().configuration) + "," + kDevices);
    refused(EAPI_STATUS_NOT_INITIALIZED);
    // Calls with valid arguments or none that could be null: only the missing initialisation can
    // make them fail.
    for (const std::uint32_t status :
         {TaviSMBusReadByte(0xA0, 0, &byte), TaviSMBusWriteByte(0xA0, 0, 0),
          TaviSMBusSendByte(0xA0, 0), TaviSMBusWriteWord(0xA0, 0, 0), TaviSMBusWriteQuick(0xA0),
          TaviSMBusReadQuick(0xA0), TaviSMBusScanDevice(0x50), TaviSMBusReset(),
          VyrLibSMBusWriteByte(0xA0, 0, 0), VyrLibSMBusWriteWord(0xA0, 0, 0)}) {
        EXPECT_EQ(status, EAPI_STATUS_NOT_INITIALIZED);
    }
    auto& ec = *sim::ec::active_controller();
    EXPECT_TRUE(ec.operations().empty());
    ASSERT_EQ(EApiLibInitialize(), 0u);
    // Drops whatever initialisation left in the trace, so the check below covers the refused calls
    // alone.
    ec.clear_trace();
    refused(EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(ec.operations().empty());
}

// Without this line the TEST_P cases would have no parameters and would not run.
INSTANTIATE_ON_EVERY_GENERATION(PlatformSmbus);

// A driver that refuses every request and leaves the record as it came: errCode stays 0.
class RefusingDriver final : public boardlib::driver::DriverDevice {
  public:
    // Counts in the test's own variable, because the library state owns the driver once it is
    // installed. The variable has to outlive every request.
    explicit RefusingDriver(int& calls) : calls_(calls) {}
    bool control(std::uint32_t, void*, std::uint32_t, std::uint32_t) override {
        ++calls_;
        return false;
    }
    void pause_ms(std::uint32_t) override {}
    bool version(std::array<std::uint32_t, 4>&) override { return false; }

  private:
    int& calls_;
};

// Needs no generation parameter: the driver is replaced, and the configuration is fixed in the
// test.
class PlatformSmbusDriver : public SimulatedBoard {};

TEST_F(PlatformSmbusDriver, RequestTheDriverDidNotCarryOutIsAFailure) {
    install_controller("kind=16,fw=10.00.00.00," + kDevices);
    ASSERT_EQ(EApiLibInitialize(), 0u);
    int calls = 0;
    // Swapped in after initialisation, which ran against the simulated controller. From here on
    // each request ends in RefusingDriver.
    boardlib::core::state().ex_g_hTaviEC = std::make_unique<RefusingDriver>(calls);
    std::uint16_t word = 0x7777;
    // The record carries no error, so the failure can only come from control() returning false.
    EXPECT_EQ(TaviSMBusReadWord(0xA2, 0x20, &word), EAPI_STATUS_ERROR);
    EXPECT_EQ(word, 0x7777);
    EXPECT_EQ(calls, 1);
    std::uint8_t byte = 0x77;
    EXPECT_EQ(TaviSMBusReadByte(0xA2, 0x20, &byte), EAPI_STATUS_READ_ERROR);
    EXPECT_EQ(byte, 0x77);
    // One request for the word and two for the byte: a refused request also gets the second try.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(TaviSMBusScanDevice(0x51), KELVRA_STATUS_SMBUS_SCAN_ERROR);
    EXPECT_EQ(TaviSMBusReset(), EAPI_STATUS_ERROR);
}

}  // namespace
}  // namespace boardlib_test
