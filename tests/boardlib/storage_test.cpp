// The user storage area and its lock on every controller generation.

#include <gtest/gtest.h>
#include <nettle/sha1.h>

#include <array>
#include <cstring>
#include <numeric>

#include "boardlib/core/status.h"
#include "boardlib/storage/secure_string.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

constexpr std::uint8_t kArea = 0xC0;
constexpr std::uint8_t kSecure = 0xB8;
// Configuration bytes 8 to 15 set: locked.
constexpr const char* kLockedConfig = "config=0000000000000000FFFFFFFFFFFFFFFF";

std::array<std::uint8_t, 8> secure_string_in(const sim::ec::Controller& ec) {
    const auto eeprom = ec.eeprom();
    std::array<std::uint8_t, 8> secure{};
    std::copy_n(eeprom.begin() + kSecure, secure.size(), secure.begin());
    return secure;
}

std::uint32_t lock(const char* key, std::uint32_t length) {
    return TaviStorageAreaLock(0, 0, reinterpret_cast<const std::uint8_t*>(key), length);
}

std::uint32_t unlock(const char* key, std::uint32_t length) {
    return TaviStorageAreaUnlock(0, 0, reinterpret_cast<const std::uint8_t*>(key), length);
}

TEST(SecureDigest, IsTheSha1OfTheFixedTextAndItsZeroByte) {
    const std::uint8_t input[] = "QORV_kaltemin";  // 13 characters and the zero byte
    static_assert(sizeof input == 14);
    sha1_ctx context;
    sha1_init(&context);
    sha1_update(&context, sizeof input, input);
    std::array<std::uint8_t, SHA1_DIGEST_SIZE> digest{};
    sha1_digest(&context, digest.size(), digest.data());
    EXPECT_EQ(digest, boardlib::storage::SECURE_DIGEST);
}

class Storage : public OnEveryGeneration {};

TEST_P(Storage, CapabilitiesAndArgumentChecksInTheirOrder) {
    board();
    std::uint32_t size = 0, block = 0;
    std::array<std::uint8_t, 8> buffer{};
    struct Case {
        const char* call;
        std::uint32_t status;
        std::uint32_t wanted;
    };
    const Case cases[] = {
        {"Cap both null", EApiStorageCap(0, nullptr, nullptr), EAPI_STATUS_INVALID_PARAMETER},
        {"Cap id 1", EApiStorageCap(1, &size, &block), EAPI_STATUS_UNSUPPORTED},
        {"Read null", EApiStorageAreaRead(0, 0, nullptr, 8, 4), EAPI_STATUS_INVALID_PARAMETER},
        {"Read count 0", EApiStorageAreaRead(0, 0, buffer.data(), 8, 0),
         EAPI_STATUS_INVALID_PARAMETER},
        {"Read buffer 0", EApiStorageAreaRead(0, 0, buffer.data(), 0, 4),
         EAPI_STATUS_INVALID_PARAMETER},
        {"Read 61+4", EApiStorageAreaRead(0, 61, buffer.data(), 8, 4),
         EAPI_STATUS_INVALID_BLOCK_LENGTH},
        {"Read offset past 64", EApiStorageAreaRead(0, 65, buffer.data(), 8, 1),
         EAPI_STATUS_INVALID_BLOCK_LENGTH},
        {"Read offset that wraps", EApiStorageAreaRead(0, 0xFFFFFFFF, buffer.data(), 8, 2),
         EAPI_STATUS_INVALID_BLOCK_LENGTH},
        {"Read 8 into 4", EApiStorageAreaRead(0, 0, buffer.data(), 4, 8), EAPI_STATUS_MORE_DATA},
        {"Read id 1", EApiStorageAreaRead(1, 0, buffer.data(), 8, 4), EAPI_STATUS_UNSUPPORTED},
        {"Write null", EApiStorageAreaWrite(0, 0, nullptr, 4), EAPI_STATUS_INVALID_PARAMETER},
        {"Write count 0", EApiStorageAreaWrite(0, 0, buffer.data(), 0),
         EAPI_STATUS_INVALID_PARAMETER},
        {"Write 60+5", EApiStorageAreaWrite(0, 60, buffer.data(), 5),
         EAPI_STATUS_INVALID_BLOCK_LENGTH},
        {"Write id 2", EApiStorageAreaWrite(2, 0, buffer.data(), 4), EAPI_STATUS_UNSUPPORTED},
        {"Lock null key", TaviStorageAreaLock(0, 0, nullptr, 0), EAPI_STATUS_INVALID_PARAMETER},
        {"Lock length 9", lock("123456789", 9), EAPI_STATUS_INVALID_PARAMETER},
        {"Unlock length 9", unlock("123456789", 9), EAPI_STATUS_INVALID_PARAMETER},
        {"Unlock null key of length 3", TaviStorageAreaUnlock(0, 0, nullptr, 3),
         EAPI_STATUS_INVALID_PARAMETER},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status, c.wanted) << c.call;
    EXPECT_EQ(size, 0u);
    ASSERT_EQ(EApiStorageCap(0, nullptr, &block), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(block, 64u);
    ASSERT_EQ(EApiStorageCap(0, &size, nullptr), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(size, 256u);
}

TEST_P(Storage, OffsetSixtyReadsTheLastFourBytesOfTheEeprom) {
    board("eeprom=FC:A1A2A3A4/C0:11");
    std::array<std::uint8_t, 6> buffer{};
    buffer.fill(0x5A);
    ASSERT_EQ(EApiStorageAreaRead(0, 60, buffer.data(), 6, 4), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 6>{0xA1, 0xA2, 0xA3, 0xA4, 0x5A, 0x5A}));
    ASSERT_EQ(EApiStorageAreaRead(0, 0, buffer.data(), 1, 1), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(buffer[0], 0x11);
}

TEST_P(Storage, WholeAreaWrittenAndReadBack) {
    auto& ec = board();
    std::array<std::uint8_t, 64> written{};
    std::iota(written.begin(), written.end(), std::uint8_t{0x40});
    ASSERT_EQ(EApiStorageAreaWrite(0, 0, written.data(), 64), EAPI_STATUS_SUCCESS);
    const auto eeprom = ec.eeprom();
    EXPECT_TRUE(std::equal(written.begin(), written.end(), eeprom.begin() + kArea));
    EXPECT_EQ(eeprom[kArea - 1], 0xFF);  // nothing before the area
    std::array<std::uint8_t, 64> read{};
    ASSERT_EQ(EApiStorageAreaRead(0, 0, read.data(), 64, 64), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(read, written);
}

TEST_P(Storage, ByteThatCannotBeReadFailsTheReadInsteadOfBeingMadeUp) {
    board("eeprom_fail=C2");
    std::array<std::uint8_t, 4> buffer{1, 2, 3, 4};
    EXPECT_EQ(EApiStorageAreaRead(0, 0, buffer.data(), 4, 4), EAPI_STATUS_READ_ERROR);
    EXPECT_EQ(EApiStorageAreaRead(0, 4, buffer.data(), 4, 4),
              mailbox_tables() ? EAPI_STATUS_READ_ERROR : EAPI_STATUS_SUCCESS);
}

TEST_P(Storage, ReadBackThatDiffersAtTheThirdByteStopsTheWrite) {
    auto& ec = board("eeprom_readback=C2");
    std::array<std::uint8_t, 40> written{};
    written.fill(0x33);
    EXPECT_EQ(EApiStorageAreaWrite(0, 0, written.data(), 40), EAPI_STATUS_WRITE_ERROR);
    const auto eeprom = ec.eeprom();
    EXPECT_EQ(eeprom[kArea], 0x33);
    EXPECT_EQ(eeprom[kArea + 1], 0x33);
    EXPECT_EQ(eeprom[kArea + 2], 0xCC);  // the byte that keeps something else
    // The index port writes byte by byte; the mailbox in pages of 32, each read back before
    // the next goes out. Nothing after the failing piece is sent.
    const std::size_t unsent_from = mailbox_tables() ? 32 : 3;
    for (std::size_t i = unsent_from; i < written.size(); ++i) {
        EXPECT_EQ(eeprom[kArea + i], 0xFF) << "byte " << i;
    }
}

TEST_P(Storage, WriteThatTheEepromRefusesIsAWriteError) {
    board("eeprom_fail=E0");
    std::array<std::uint8_t, 2> written{7, 8};
    EXPECT_EQ(EApiStorageAreaWrite(0, 0x20, written.data(), 2), EAPI_STATUS_WRITE_ERROR);
    // A page read takes all 256 bytes, so through the mailbox no read-back succeeds while one
    // byte fails; the index port reads back only the bytes written.
    EXPECT_EQ(EApiStorageAreaWrite(0, 0x21, written.data(), 2),
              mailbox_tables() ? EAPI_STATUS_WRITE_ERROR : EAPI_STATUS_SUCCESS);
}

TEST_P(Storage, LockStoresTheScrambledKeyAndOnlyThatKeyUnlocks) {
    auto& ec = board();
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_ERROR);
    ASSERT_EQ(lock("abc", 3), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(secure_string_in(ec),
              (std::array<std::uint8_t, 8>{0x60, 0xca, 0xef, 0x00, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.config_block()[8], 0xFF);
    EXPECT_EQ(ec.config_block()[15], 0xFF);

    // A second lock is refused and leaves the first key in force.
    EXPECT_EQ(lock("xyz", 3), EAPI_STATUS_ERROR);
    EXPECT_EQ(secure_string_in(ec)[0], 0x60);
    // The lock is a marker: the area is still written.
    const std::uint8_t byte = 0x42;
    EXPECT_EQ(EApiStorageAreaWrite(0, 0, &byte, 1), EAPI_STATUS_SUCCESS);

    EXPECT_EQ(unlock("abd", 3), EAPI_STATUS_ERROR);
    EXPECT_EQ(unlock("ab", 2), EAPI_STATUS_ERROR);
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(unlock("abc", 3), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(secure_string_in(ec), (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(ec.config_block()[8], 0x00);
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_ERROR);
    EXPECT_EQ(unlock("abc", 3), EAPI_STATUS_ERROR);  // not locked

    // After an unlock the stored string is eight zeros, which the empty key matches.
    ASSERT_EQ(lock("", 0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviStorageAreaUnlock(0, 0, nullptr, 0), EAPI_STATUS_SUCCESS);
}

TEST_P(Storage, KeyOfEightZerosStoresTheDigestItself) {
    auto& ec = board();
    const std::array<std::uint8_t, 8> zeros{};
    ASSERT_EQ(TaviStorageAreaLock(0, 0, zeros.data(), 8), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(secure_string_in(ec),
              (std::array<std::uint8_t, 8>{0x01, 0xa8, 0x8c, 0x29, 0x2a, 0xf2, 0x19, 0x0b}));
}

TEST_P(Storage, AreaLockedWithoutAStoredKeyUnlocksWithAnyKey) {
    auto& ec = board(kLockedConfig);
    ASSERT_EQ(secure_string_in(ec),
              (std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(unlock("anything", 8), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_ERROR);
}

TEST_P(Storage, LockWhoseFlagIsNotCommittedFails) {
    board("fault=refuse_commit");
    EXPECT_EQ(lock("abc", 3), EAPI_STATUS_ERROR);
}

TEST_P(Storage, UnlockWhoseFlagIsNotCommittedFails) {
    auto& ec = board();
    ASSERT_EQ(lock("abc", 3), EAPI_STATUS_SUCCESS);
    ec.set_refuse_commit(true);
    EXPECT_EQ(unlock("abc", 3), EAPI_STATUS_ERROR);
}

TEST_P(Storage, SecureStringThatCannotBeReadFailsTheUnlock) {
    auto& ec = board(std::string(kLockedConfig) + ",eeprom=B8:0102030405060708,eeprom_fail=BA");
    EXPECT_EQ(unlock("", 0), EAPI_STATUS_ERROR);
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(secure_string_in(ec)[0], 0x01);
}

TEST_P(Storage, SecureStringThatCannotBeWrittenFailsTheLock) {
    board("eeprom_fail=BC");
    EXPECT_EQ(lock("abcdefgh", 8), EAPI_STATUS_ERROR);
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_ERROR);
}

// A lock asked for while the flag cannot be read (the configuration read fails for that one
// call) writes nothing: the area may be locked, and its key is someone else's.
TEST_P(Storage, LockWhileTheFlagCannotBeReadLeavesTheKeyInForce) {
    auto& ec = board();
    ASSERT_EQ(lock("abc", 3), EAPI_STATUS_SUCCESS);
    const auto key = secure_string_in(ec);
    if (mailbox_tables()) {
        ec.refuse_mailbox_command_on_use(0x21, 1);
    } else {
        ec.silence_command_on_use(0x94, 1);
    }
    EXPECT_EQ(lock("xyz", 3), EAPI_STATUS_ERROR);
    EXPECT_EQ(secure_string_in(ec), key);
    EXPECT_EQ(unlock("xyz", 3), EAPI_STATUS_ERROR);
    EXPECT_EQ(unlock("abc", 3), EAPI_STATUS_SUCCESS);
}

// An unlock whose flag cannot be cleared (its write fails) keeps the key whole: the owner's key
// still opens the area, and the empty key does not.
TEST_P(Storage, UnlockWhoseFlagCannotBeClearedKeepsTheOwnersKey) {
    auto& ec = board();
    ASSERT_EQ(lock("abc", 3), EAPI_STATUS_SUCCESS);
    const auto key = secure_string_in(ec);
    if (mailbox_tables()) {
        ec.refuse_mailbox_command_on_use(0x21, 3);  // after the two reads of the block
    } else {
        ec.silence_command_on_use(0x95, 1);  // the flag's first byte
    }
    EXPECT_EQ(unlock("abc", 3), EAPI_STATUS_ERROR);
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(secure_string_in(ec), key);
    EXPECT_EQ(TaviStorageAreaUnlock(0, 0, nullptr, 0), EAPI_STATUS_ERROR);
    EXPECT_EQ(unlock("abc", 3), EAPI_STATUS_SUCCESS);
}

// An unlock whose key cannot be cleared whole (a byte of it does not keep its write) leaves the
// area open, never flagged under a key that no key matches; it can be locked again.
TEST_P(Storage, UnlockThatCannotClearTheKeyWholeLeavesTheAreaOpen) {
    using Fault = void (sim::ec::Controller::*)(std::uint8_t, bool);
    struct Case {
        const char* what;
        Fault fault;
        std::uint8_t address;
    };
    const Case cases[] = {
        {"byte 0xBB keeps the inverse", &sim::ec::Controller::set_eeprom_readback_fault, 0xBB},
        {"byte 0xB9 keeps what it holds", &sim::ec::Controller::set_eeprom_byte_stuck, 0xB9},
    };
    for (const auto& c : cases) {
        auto& ec = board();
        ASSERT_EQ(lock("abc", 3), EAPI_STATUS_SUCCESS) << c.what;
        (ec.*c.fault)(c.address, true);
        EXPECT_EQ(unlock("abc", 3), EAPI_STATUS_ERROR) << c.what;
        EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_ERROR) << c.what;
        EXPECT_EQ(ec.config_block()[8], 0x00) << c.what;
        (ec.*c.fault)(c.address, false);
        ASSERT_EQ(lock("xyz", 3), EAPI_STATUS_SUCCESS) << c.what;
        EXPECT_EQ(TaviStorageAreaUnlock(0, 0, nullptr, 0), EAPI_STATUS_ERROR) << c.what;
        EXPECT_EQ(unlock("xyz", 3), EAPI_STATUS_SUCCESS) << c.what;
        reset_library();
    }
}

// A read whose controller access fails at any one use leaves the caller's buffer as it was, on
// either transport: the EEPROM's byte steps on the index port, the long read and its pages
// through the mailbox.
TEST_P(Storage, ReadThatFailsLeavesTheBufferUntouched) {
    using Kind = CommandFault::Kind;
    const std::vector<CommandFault> faults =
        mailbox_tables() ? std::vector<CommandFault>{{Kind::Refused, 0x01},
                                                     {Kind::Refused, 0xC0},
                                                     {Kind::Refused, 0xC1}}
                         : std::vector<CommandFault>{{Kind::Silent, 0x98}, {Kind::Rejected, 0x98},
                                                     {Kind::Silent, 0x97}, {Kind::Rejected, 0x97},
                                                     {Kind::Silent, 0x96}, {Kind::Silent, 0x90},
                                                     {Kind::Silent, 0x92}};
    using Buffer = std::array<std::uint8_t, 6>;
    const unsigned failed = fault_at_every_use(
        [&]() -> sim::ec::Controller& { return board("eeprom=C0:B0B1B2B3B4B5B6B7"); }, faults,
        [](sim::ec::Controller&) {
            constexpr Buffer kUntouched{0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
            Buffer buffer = kUntouched;
            const auto status = EApiStorageAreaRead(0, 2, buffer.data(), 6, 4);
            return read_result(status, EAPI_STATUS_READ_ERROR, buffer,
                               Buffer{0xB2, 0xB3, 0xB4, 0xB5, 0xEE, 0xEE}, kUntouched);
        });
    EXPECT_GT(failed, 0u);
}

INSTANTIATE_ON_EVERY_GENERATION(Storage);

// Through the mailbox the board EEPROM is read as a page through the controller's buffer RAM.
class StorageThroughTheBufferRam : public OnEveryGeneration {};

// A buffer-RAM page the controller refuses gives no bytes: the area read is a read error with
// the caller's buffer untouched, and the unlock, which cannot read the stored key, opens
// nothing, not even for the empty key.
TEST_P(StorageThroughTheBufferRam, RefusedPageFailsTheReadInsteadOfGivingZeros) {
    auto& ec = board("eeprom=C0:11223344");
    ASSERT_EQ(lock("abc", 3), EAPI_STATUS_SUCCESS);
    ec.set_refused_mailbox_command(0xC1, true);
    std::array<std::uint8_t, 4> buffer{};
    buffer.fill(0x5A);
    EXPECT_EQ(EApiStorageAreaRead(0, 0, buffer.data(), 4, 4), EAPI_STATUS_READ_ERROR);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0x5A, 0x5A, 0x5A, 0x5A}));
    EXPECT_EQ(TaviStorageAreaUnlock(0, 0, nullptr, 0), EAPI_STATUS_ERROR);
    EXPECT_EQ(unlock("abc", 3), EAPI_STATUS_ERROR);
    EXPECT_EQ(TaviStorageAreaIsLocked(0, 0), EAPI_STATUS_SUCCESS);
    ec.set_refused_mailbox_command(0xC1, false);
    ASSERT_EQ(EApiStorageAreaRead(0, 0, buffer.data(), 4, 4), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(unlock("abc", 3), EAPI_STATUS_SUCCESS);
}

INSTANTIATE_TEST_SUITE_P(Kelvra, StorageThroughTheBufferRam,
                         ::testing::ValuesIn(generations_with_mailbox_tables(true)),
                         generation_name);

// On the command-port controller every mailbox register is reached through a command and a
// status wait. A register that does not answer, or does not take its value, fails the transfer
// it belongs to instead of passing a byte the controller never gave or took.
TEST_F(SimulatedBoard, CommandPortRegisterThatTimesOutFailsTheStorageTransfer) {
    auto& ec = install_controller("kind=28,fw=12.00.00.00,eeprom=C0:11223344");
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    // Register 5 of a buffer-RAM page holds the area's third byte.
    ec.set_silent_command(0xA5, true);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_EQ(EApiStorageAreaRead(0, 0, buffer.data(), 4, 4), EAPI_STATUS_READ_ERROR);
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 4>{}));
    ec.set_silent_command(0xA5, false);

    // Register 8 carries the first byte written after the EEPROM offset.
    ec.set_silent_command(0x58, true);
    ec.clear_trace();
    const std::array<std::uint8_t, 2> written{0x77, 0x88};
    EXPECT_EQ(EApiStorageAreaWrite(0, 0, written.data(), 2), EAPI_STATUS_WRITE_ERROR);
    for (const auto& request : mailbox_requests(ec.operations())) {
        EXPECT_NE(request.command, 0x0F) << "the block write went out without its byte";
    }
    const auto eeprom = ec.eeprom();
    EXPECT_EQ(eeprom[kArea], 0x11);
    EXPECT_EQ(eeprom[kArea + 1], 0x22);
}

}  // namespace
}  // namespace boardlib_test
