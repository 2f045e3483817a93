// Board information: texts and values by id, and the platform-text queries, on every
// controller generation.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "boardlib/core/status.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// Words are split at single spaces, so PN7 is the name and BV5XY the BIOS version. The closing Z
// matters: it brings the third space, which ends the third word, and without it the version falls
// back to X000.
constexpr const char* kPlatform = "platform=PN7 V1 BV5XY Z";

// What one text query left behind: its status, the buffer up to the first zero byte, and the
// length variable after the call.
struct Text {
    std::uint32_t status;
    std::string text;
    std::uint32_t length;
};

// The buffer holds 64 bytes and size is passed on unchecked, so size must stay at or below 64. It
// starts zeroed, so a call that writes nothing gives an empty text.
Text board_string(std::uint32_t id, std::uint32_t size = 64) {
    std::array<char, 64> buffer{};
    std::uint32_t length = size;
    const std::uint32_t status = EApiBoardGetStringA(id, buffer.data(), &length);
    return {status, std::string(buffer.data()), length};
}

// The odd start value makes a call that reports success without writing show up in the comparison.
// A failed status is recorded against the id, and the test goes on.
std::uint32_t value_of(std::uint32_t id) {
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(EApiBoardGetValue(id, &value), EAPI_STATUS_SUCCESS) << std::hex << id;
    return value;
}

// A null buffer turns the query into a question for the length, answered with 1 for success. The
// count leaves out the zero byte: 3 for PN7, where board_string gives 4.
std::uint32_t name_length() {
    std::uint32_t length = 0xFFFF;
    EXPECT_EQ(TaviGetPlatformNameA(nullptr, &length), 1u);
    return length;
}

// Gives the length of the whole third word, even where board_string(4) hands out a shortened text.
std::uint32_t bios_length() {
    std::uint32_t length = 0xFFFF;
    EXPECT_EQ(TaviGetBIOSVersionA(nullptr, &length), 1u);
    return length;
}

class BoardInfo : public OnEveryGeneration {};

TEST_P(BoardInfo, PlatformNameIsTheFirstWordAndBiosVersionTheThird) {
    board(kPlatform);
    EXPECT_EQ(name_length(), 3u);
    EXPECT_EQ(bios_length(), 5u);
    const auto name = board_string(1);
    EXPECT_EQ(name.status, EAPI_STATUS_SUCCESS);
    EXPECT_EQ(name.text, "PN7");
    EXPECT_EQ(name.length, 4u);  // the size written, zero included
    const auto bios = board_string(4);
    EXPECT_EQ(bios.status, EAPI_STATUS_SUCCESS);
    EXPECT_EQ(bios.text, "BV5XY");
    EXPECT_EQ(bios.length, 6u);

    std::array<char, 8> buffer{};
    // Capacity counts characters only, so 5 is enough for BV5XY although six bytes are written; 4
    // is refused.
    std::uint32_t capacity = 5;
    ASSERT_EQ(TaviGetBIOSVersionA(buffer.data(), &capacity), 1u);
    EXPECT_STREQ(buffer.data(), "BV5XY");
    EXPECT_EQ(capacity, 5u);
    capacity = 4;
    EXPECT_EQ(TaviGetBIOSVersionA(buffer.data(), &capacity), 0u);
}

TEST_P(BoardInfo, EmptyWordsGiveTheFallbackTexts) {
    struct Case {
        const char* platform;
        std::uint32_t name_length;
        const char* name;
        std::uint32_t bios_length;
        const char* bios;
    };
    // An empty word still counts as a word. With a leading space the first word is empty, PN7
    // becomes the second and V1 the third, hence version length 2. In the last case the third word
    // lies between two adjacent spaces and is empty.
    const Case cases[] = {
        {"%20PN7 V1 BV5XY Z", 0, "unknow", 2, "V1"},  // leading space: no name
        {"%20%20", 0, "unknow", 0, "X000"},           // two spaces only
        {"PN7 V1 BV5XY", 3, "PN7", 0, "X000"},        // fewer than three spaces
        {"PN7 V1%00 BV5XY Z", 3, "PN7", 0, "X000"},   // spaces after the zero byte do not count
        {"A B  C", 1, "A", 0, "X000"},                // an empty third word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.platform);
        board(std::string("platform=") + c.platform);
        EXPECT_EQ(name_length(), c.name_length);
        EXPECT_EQ(bios_length(), c.bios_length);
        EXPECT_EQ(board_string(1).text, c.name);
        // The fallback text is measured like a real one: "unknow" gives 7 here, while the length
        // query for the same platform text gives 0.
        EXPECT_EQ(board_string(1).length, std::strlen(c.name) + 1);
        EXPECT_EQ(board_string(4).text, c.bios);
        // The library is ended and reset within the round so that the next platform text is read
        // afresh.
        EApiLibUnInitialize();
        reset_library();
    }
}

// A caller must provide one byte more than the capacity it states: seven letters at capacity 7
// fill bytes 0 to 7. The '#' filling shows how far the call wrote.
TEST_P(BoardInfo, NameCapacityCountsTheCharactersBesidesTheZeroByte) {
    board("platform=ABCDEFG 1 2 3");
    std::array<char, 10> buffer{};
    buffer.fill('#');
    std::uint32_t capacity = 6;
    EXPECT_EQ(TaviGetPlatformNameA(buffer.data(), &capacity), 0u);
    EXPECT_EQ(buffer[0], '#');
    capacity = 7;
    ASSERT_EQ(TaviGetPlatformNameA(buffer.data(), &capacity), 1u);
    EXPECT_STREQ(buffer.data(), "ABCDEFG");  // eight bytes written
    EXPECT_EQ(buffer[8], '#');
    EXPECT_EQ(capacity, 7u);  // not written back
    EXPECT_EQ(TaviGetPlatformNameA(buffer.data(), nullptr), 0u);
    EXPECT_EQ(TaviGetBIOSVersionA(nullptr, nullptr), 0u);
}

// The two families answer a driver failure differently: the Tavi queries return 0, while
// EApiBoardGetStringA still reports success and hands out the fallback text.
TEST_P(BoardInfo, FailedDriverCallGivesTheFallbackNeverGarbage) {
    board("fault=platform");
    std::uint32_t length = 0;
    EXPECT_EQ(TaviGetPlatformNameA(nullptr, &length), 0u);
    EXPECT_EQ(TaviGetBIOSVersionA(nullptr, &length), 0u);
    std::array<char, 16> buffer{};
    buffer.fill('#');
    length = buffer.size();
    ASSERT_EQ(EApiBoardGetStringA(1, buffer.data(), &length), EAPI_STATUS_SUCCESS);
    EXPECT_STREQ(buffer.data(), "unknow");
    EXPECT_EQ(length, 7u);
    length = buffer.size();
    ASSERT_EQ(EApiBoardGetStringA(4, buffer.data(), &length), EAPI_STATUS_SUCCESS);
    EXPECT_STREQ(buffer.data(), "X000");
}

// Unlike an empty first word, where the length query succeeds with 0, a name with no end makes the
// query itself fail.
TEST_P(BoardInfo, NameWithoutAnEndInFiftyBytesIsNoName) {
    board("platform=" + std::string(50, 'N'));
    std::uint32_t length = 0;
    EXPECT_EQ(TaviGetPlatformNameA(nullptr, &length), 0u);
    EXPECT_EQ(board_string(1).text, "unknow");
}

TEST_P(BoardInfo, LongBiosVersionIsCutToFifteenCharacters) {
    board("platform=N V " + std::string(20, 'B') + " Z");
    EXPECT_EQ(bios_length(), 20u);
    EXPECT_EQ(board_string(4).text, std::string(15, 'B'));
}

// The length goes in as the buffer size and comes back as the size the full text needs, zero byte
// included, even when the text was cut. Version BV5XY in 4 bytes gives "BV5" and a zero byte, and
// reports 6.
TEST_P(BoardInfo, TextsAreBoundedByTheCallersBuffer) {
    board(kPlatform);
    struct Case {
        std::uint32_t id;
        std::uint32_t size;
        std::uint32_t status;
        const char* text;
        std::uint32_t length;
    };
    const Case cases[] = {
        {2, 14, EAPI_STATUS_SUCCESS, "BoardRevision", 14},
        {2, 13, EAPI_STATUS_MORE_DATA, "BoardRevisio", 14},
        {2, 1, EAPI_STATUS_MORE_DATA, "", 14},
        {5, 64, EAPI_STATUS_SUCCESS, "BoardHWRevision", 16},
        {1, 3, EAPI_STATUS_MORE_DATA, "PN", 4},
        {4, 4, EAPI_STATUS_MORE_DATA, "BV5", 6},
        {0, 5, EAPI_STATUS_MORE_DATA, "SIM ", 16},
    };
    for (const auto& c : cases) {
        // Larger than the largest size tried (64), so that the byte just behind the stated size
        // exists and can be checked for its '#'.
        std::array<char, 80> buffer{};
        buffer.fill('#');
        std::uint32_t length = c.size;
        EXPECT_EQ(EApiBoardGetStringA(c.id, buffer.data(), &length), c.status) << c.id;
        EXPECT_EQ(std::string(buffer.data(), std::strlen(c.text)), c.text) << c.id;
        EXPECT_EQ(buffer[std::strlen(c.text)], '\0') << c.id;
        EXPECT_EQ(buffer[c.size], '#') << "written past the buffer, id " << c.id;
        EXPECT_EQ(length, c.length) << c.id;
    }
    std::array<char, 4> buffer{'#', '#', '#', '#'};
    // With size 0 there is no room even for the zero byte: nothing is written, but the needed size
    // is still reported.
    std::uint32_t length = 0;
    EXPECT_EQ(EApiBoardGetStringA(2, buffer.data(), &length), EAPI_STATUS_MORE_DATA);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(length, 14u);
    // Here a null buffer is an error, not a length query as in the Tavi calls; asking for the size
    // takes a real pointer and size 0.
    EXPECT_EQ(EApiBoardGetStringA(2, nullptr, &length), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiBoardGetStringA(2, buffer.data(), nullptr), EAPI_STATUS_INVALID_PARAMETER);
    length = 4;
    EXPECT_EQ(EApiBoardGetStringA(7, buffer.data(), &length), EAPI_STATUS_UNSUPPORTED);
}

TEST_P(BoardInfo, BlockTextsNeedTheirZeroByteWithinSixteenBytes) {
    // Manufacturer: 16 letters, then a zero byte; serial: 15 letters and a zero byte.
    board(
        "eeprom=10:4D4D4D4D4D4D4D4D4D4D4D4D4D4D4D4D00/30:535353535353535353535353535353"
        "00/44:50540000");
    // The manufacturer's zero byte is the seventeenth, one too late, so the text is empty rather
    // than cut. The serial's is the sixteenth and still counts.
    EXPECT_EQ(board_string(0).text, "");
    EXPECT_EQ(board_string(0).length, 1u);
    EXPECT_EQ(board_string(3).text, std::string(15, 'S'));
    EXPECT_EQ(board_string(6).text, "PT");
}

TEST_P(BoardInfo, CountersAndVersionsOfTheInformationBlock) {
    // Byte order differs within the block. The two counters at 00 and 04 are read high byte first
    // (00 00 01 02 is 258), the fields at 54, 58 and 5C low byte first (0A 00 00 00 is 10).
    board("eeprom=00:000001020000A0B1/54:04030201/58:11223344/5C:0A000000");
    EXPECT_EQ(value_of(1), 258u);
    EXPECT_EQ(value_of(2), 0xA0B1u);
    EXPECT_EQ(value_of(0), 0x01020304u);
    EXPECT_EQ(value_of(3), 0x44332211u);
    EXPECT_EQ(value_of(4), 10u);
}

TEST_P(BoardInfo, VersionValuesOfDriverLibraryAndFirmware) {
    struct Case {
        const char* driver;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"2.1.13.5", 0x020104B5},      // (13 - 12) x 1200 + 5
        {"2.1.11.5", 0x02010005},      // build below 12 counts as 12
        {"256.300.13.0", 0x000004B0},  // major and minor above 255 count as 0
        {"1.0.300.70000", 0x01000000},
        {"1.0.66.0", 0x0100FD20},  // 54 x 1200 cut to 16 bits
        {"none", 0},
    };
    for (const auto& c : cases) {
        board(std::string("driver_version=") + c.driver);
        EXPECT_EQ(value_of(0x10000), c.value) << c.driver;
        EApiLibUnInitialize();
        reset_library();
    }
    board();
    // The library's own version is packed the same way, but without the limits: this expression
    // holds only for a build of at least 12 and a low part that fits 16 bits.
    const std::uint32_t library = KELVRA_VERSION_MAJOR << 24 | KELVRA_VERSION_MINOR << 16 |
                                  ((KELVRA_VERSION_BUILD - 12) * 1200 + KELVRA_VERSION_REVISION);
    EXPECT_EQ(value_of(0x10001), library);
    const std::string firmware = GetParam().configuration;
    const auto at = firmware.find("fw=") + 3;
    const std::string bytes = firmware.substr(at, 2) + firmware.substr(at + 3, 2) +
                              firmware.substr(at + 6, 2) + firmware.substr(at + 9, 2);
    EXPECT_EQ(value_of(0x10002), std::stoul(bytes, nullptr, 16));
}

// A firmware version whose controller read fails at any one use is an error with the caller's
// value untouched, never a version made of the bytes that came.
TEST_P(BoardInfo, FirmwareVersionThatCannotBeReadIsAnError) {
    auto& healthy = board();
    const std::uint32_t version = value_of(0x10002);
    // The commands of a healthy run supply the list of faults, and its version is the only value a
    // successful read may give later.
    const auto faults = faults_of_every_command(healthy.operations());
    reset_library();
    const unsigned failed = fault_at_every_use(
        [&]() -> sim::ec::Controller& { return board(); }, faults,
        [&](sim::ec::Controller&) {
            // The start value must survive a failed read; read_result is given both permitted
            // outcomes, the error with this value and the healthy version.
            std::uint32_t value = 0xDEADBEEF;
            const auto status = EApiBoardGetValue(0x10002, &value);
            return read_result(status, EAPI_STATUS_ERROR, value, version, 0xDEADBEEFu);
        });
    // Guards against an empty pass in which no fault made the read fail.
    EXPECT_GT(failed, 0u);
}

TEST_P(BoardInfo, IdsOutsideTheTableAreUnsupported) {
    board();
    std::uint32_t value = 0;
    // 5 and 0x10003 lie directly behind the last supported ids, 4 and 0x10002, and so check the
    // table's edges.
    for (const std::uint32_t id : {5u, 0xFFFFu, 0x10003u, 0x20003u, 0x20040u, 0x21000u, 0x21005u,
                                   0x21034u, 0x22003u, 0x23001u, 0xFFFFFFFFu}) {
        EXPECT_EQ(EApiBoardGetValue(id, &value), EAPI_STATUS_UNSUPPORTED) << std::hex << id;
    }
    EXPECT_EQ(EApiBoardGetValue(1, nullptr), EAPI_STATUS_INVALID_PARAMETER);
}

// Bytes of the information block that the EEPROM did not give at initialisation (the page
// read through the mailbox, whose buffer-RAM pages the controller refuses; or single bytes on
// the index port) are never handed on: the values and texts made of them are errors, the
// others are served.
TEST_P(BoardInfo, ValuesAndTextsOfBytesTheEepromDidNotGiveAreErrors) {
    // On the index port only bytes 01 and 13 are lost, which spoils the boot counter (00 to 03)
    // and the maker's name but leaves the running time at 04 to 07. Through the mailbox the whole
    // page is lost.
    board(std::string("eeprom=00:000001020000002A/10:4D414B455200,") +
          (mailbox_tables() ? "refuse=C1" : "eeprom_fail=01/13"));
    std::uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(EApiBoardGetValue(1, &value), EAPI_STATUS_ERROR) << "boot counter";
    EXPECT_EQ(value, 0xDEADBEEFu);
    const Text maker = board_string(0);
    EXPECT_EQ(maker.status, EAPI_STATUS_ERROR);
    // The bytes before the lost one, "MAK", must not come through as a partial name.
    EXPECT_EQ(maker.text, "");
    // This text is not made of EEPROM bytes, so it is served on both paths.
    EXPECT_EQ(board_string(2).text, "BoardRevision");
    if (mailbox_tables()) {
        EXPECT_EQ(EApiBoardGetValue(2, &value), EAPI_STATUS_ERROR) << "running time";
        EXPECT_EQ(board_string(3).status, EAPI_STATUS_ERROR);
    } else {
        EXPECT_EQ(value_of(2), 42u);
        EXPECT_EQ(board_string(3).text, "SN0001");
    }
}

INSTANTIATE_ON_EVERY_GENERATION(BoardInfo);

class BoardExports : public SimulatedBoard {};

TEST_F(BoardExports, BeforeInitialisationEveryExportAnswersNotInitialisedWithoutTraffic) {
    auto& ec = install_controller("kind=18,fw=11.06.00.00");
    std::array<char, 16> text{};
    std::uint32_t length = text.size(), value = 0;
    const std::uint8_t key[1] = {1};
    // All the calls are made while this list is built, before the first status is checked.
    const std::uint32_t statuses[] = {EApiBoardGetStringA(1, text.data(), &length),
                                      EApiBoardGetValue(1, &value),
                                      EApiHWMGetCaps(0x20000, &value),
                                      EApiHWMGetFanCount(&value),
                                      EApiStorageCap(0, &value, &value),
                                      EApiStorageAreaRead(0, 0, text.data(), 4, 4),
                                      EApiStorageAreaWrite(0, 0, text.data(), 4),
                                      TaviStorageAreaIsLocked(0, 0),
                                      TaviStorageAreaLock(0, 0, key, 1),
                                      TaviStorageAreaUnlock(0, 0, key, 1)};
    for (const auto status : statuses) EXPECT_EQ(status, EAPI_STATUS_NOT_INITIALIZED);
    // The vendor text queries find no driver.
    EXPECT_EQ(TaviGetPlatformNameA(nullptr, &length), 0u);
    EXPECT_EQ(TaviGetBIOSVersionA(text.data(), &length), 0u);
    // Stands last so that it covers the Tavi queries as well as the calls in the list.
    EXPECT_TRUE(ec.operations().empty());
}

}  // namespace
}  // namespace boardlib_test
