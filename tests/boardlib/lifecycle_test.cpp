// Initialisation and uninitialisation against a simulated controller of every generation the
// library tells apart.

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "boardlib/lifecycle/board_open.h"
#include "sim/ec/sim_registry.h"
#include "tests/boardlib/simulated_board.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_folder.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;
using sim::ec::W;

struct Generation {
    const char* configuration;
    std::uint32_t chip_type;
    std::uint32_t dynamic_table;
    std::uint32_t ite_mailbox;
};

void PrintTo(const Generation& generation, std::ostream* out) {
    *out << generation.configuration;
}

// Kind byte 0x16/0x18/0x28 and firmware around the 0x11.06 boundary; 0x20 is a kind byte the
// library does not know, which leaves the kind it had (1 after loading).
const Generation kGenerations[] = {
    {"kind=16,fw=10.00.00.00", 0, 0, 0}, {"kind=16,fw=11.05.FF.FF", 0, 0, 0},
    {"kind=16,fw=11.06.00.00", 0, 1, 0}, {"kind=18,fw=10.FF.00.00", 1, 0, 0},
    {"kind=18,fw=11.05.00.00", 1, 0, 0}, {"kind=18,fw=11.06.00.00", 1, 1, 0},
    {"kind=18,fw=12.00.00.00", 1, 1, 0}, {"kind=28,fw=10.00.00.00", 2, 1, 1},
    {"kind=28,fw=12.34.56.78", 2, 1, 1}, {"kind=20,fw=11.06.01.02", 1, 1, 0},
};

class EveryGeneration : public SimulatedBoard, public ::testing::WithParamInterface<Generation> {
  protected:
    sim::ec::Controller& board(const std::string& extra = {}) {
        return install_controller(GetParam().configuration + extra);
    }
};

TEST_P(EveryGeneration, InitialisationIdentifiesKindAndFirmwareGeneration) {
    auto& ec = board();
    ec.set_hw_ram(0x52, 0xEE);
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    const auto& s = state();
    EXPECT_EQ(s.chip_type, GetParam().chip_type);
    EXPECT_EQ(s.dynamic_table, GetParam().dynamic_table);
    EXPECT_EQ(s.ite_mailbox, GetParam().ite_mailbox);
    EXPECT_EQ(s.lib_initialised.load(), 1);
    EXPECT_EQ(ec.open_devices(), 1);
    // Firmware version and kind come through index command 0x80 on every generation.
    const auto ops = ec.operations();
    ASSERT_GE(ops.size(), 3u);
    EXPECT_EQ(ops[0], W(0x29A, 0x80));
    EXPECT_EQ(ops[1], W(0x299, 0xF8));
    EXPECT_EQ(ops[2].port, 0x299);
    // The board-information cache holds the EEPROM's first bytes (boot counter 258).
    EXPECT_EQ(s.board_info_block[2], 0x01);
    EXPECT_EQ(s.board_info_block[3], 0x02);
    EXPECT_EQ(s.board_info_block[0x10], 'S');
    // The interrupt number (not found here: 0) went to HW-RAM 0x52.
    EXPECT_EQ(ec.hw_ram(0x52), 0);
}

// With the mailbox tables the open sends, in this order: the three item tables, the board
// page into the information cache, the interrupt number into HW RAM. The older generations send
// no mailbox request at all.
TEST_P(EveryGeneration, MailboxRequestsOfTheOpenComeInTheirOrder) {
    auto& ec = board();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    const auto requests = mailbox_requests(ec.operations());
    if (GetParam().dynamic_table == 0) {
        EXPECT_TRUE(requests.empty()) << describe(ec.operations());
        EXPECT_TRUE(on_ports(ec.operations(), {0x29E, 0x29F}).empty());
        return;
    }
    std::vector<std::uint32_t> commands;
    for (const auto& request : requests) commands.push_back(request.command);
    const std::vector<std::uint32_t> wanted{0x20, 0x20, 0x20, 0xC0, 0x01, 0xC1, 0xC1,
                                            0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0xC1, 0x1F};
    ASSERT_EQ(commands, wanted) << describe(ec.operations());
    for (std::uint8_t table = 0; table < 3; ++table) {
        using Registers = std::map<std::uint8_t, std::uint32_t>;
        EXPECT_EQ(requests[table].registers, (Registers{{2, table}, {47, 32}})) << int(table);
    }
    // HW RAM (bank 2), address 0x52, one extra byte: the interrupt number, 0 when not found.
    using Registers = std::map<std::uint8_t, std::uint32_t>;
    EXPECT_EQ(requests.back().registers, (Registers{{2, 2}, {3, 0x52}, {47, 1}, {4, 0}}));
    // The command path never touches the mailbox ports; the port path never the commands.
    EXPECT_EQ(on_ports(ec.operations(), {0x29E, 0x29F}).empty(), GetParam().ite_mailbox == 1);
}

TEST_P(EveryGeneration, ItemTablesGiveTheMapOfDeviceIdsToItems) {
    board();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    const auto& record = *state().pec_ctrl;
    // Battery converter, fan, then GPIO pins 0 to 7 on hardware pins 0x47 down to 0x40.
    EXPECT_EQ(record.item_of(0x50), 0);
    EXPECT_EQ(record.item_of(0x20), 1);
    for (std::uint8_t n = 0; n < 8; ++n) {
        const std::uint8_t item = record.item_of(0x10 + n);
        ASSERT_EQ(item, 2 + n);
        EXPECT_EQ(record.item_pin[item], 0x47 - n);
        EXPECT_EQ(record.item_valid[item], 1);
    }
    EXPECT_EQ(record.item_valid[10], 0);
    EXPECT_EQ(record.item_of(0x18), EC_NO_ITEM);
    // Polarities come only with the mailbox tables.
    EXPECT_EQ(record.item_polarity[0], GetParam().dynamic_table == 1 ? 0x00 : 0xFF);
}

TEST_P(EveryGeneration, TableWhoseFifthPinIsTheEndGivesFourValidItems) {
    board(",items=4");
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    const auto& record = *state().pec_ctrl;
    for (std::size_t i = 0; i < EC_ITEM_COUNT; ++i) {
        EXPECT_EQ(record.item_valid[i], i < 4 ? 1 : 0) << i;
        if (i >= 4) {
            EXPECT_EQ(record.item_pin[i], 0xFF) << i;
        }
    }
    EXPECT_EQ(record.item_of(0x11), 3);
    EXPECT_EQ(record.item_of(0x12), EC_NO_ITEM);
    std::uint32_t count = 0;
    EXPECT_EQ(EApiGPIOGetCount(&count), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(count, 2u);
}

TEST_P(EveryGeneration, InitialiseTwiceAnswersInitialisedAndChangesNothing) {
    auto& ec = board();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    ec.clear_trace();
    EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_INITIALIZED);
    EXPECT_TRUE(ec.operations().empty());
    EXPECT_EQ(ec.open_devices(), 1);
    EXPECT_EQ(state().lib_initialised.load(), 1);
}

TEST_P(EveryGeneration, UninitialiseTwiceAnswersNotInitialised) {
    auto& ec = board();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.open_devices(), 0);
    EXPECT_EQ(state().pec_ctrl, nullptr);
    EXPECT_EQ(EApiLibUnInitialize(), EAPI_STATUS_NOT_INITIALIZED);
    std::uint32_t count = 0;
    EXPECT_EQ(EApiGPIOGetCount(&count), EAPI_STATUS_NOT_INITIALIZED);
}

// Uninitialisation releases the open (module mutexes, tables, device, the export-mutex handle)
// and keeps what detection found: the kind and the transport flags stay until the next open.
TEST_P(EveryGeneration, UninitialiseReleasesTheOpenAndKeepsWhatDetectionFound) {
    auto& ec = board();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    const auto& s = state();
    ASSERT_NE(s.ec_mutex_core, nullptr);
    ASSERT_NE(s.ec_mutex_watchdog, nullptr);
    ec.clear_trace();
    ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_TRUE(ec.operations().empty());  // nothing is said to the controller
    EXPECT_EQ(s.lib_initialised.load(), 0);
    EXPECT_EQ(s.ex_g_hTaviEC, nullptr);
    EXPECT_EQ(ec.open_devices(), 0);
    EXPECT_EQ(s.pec_ctrl, nullptr);
    for (NamedMutex* handle :
         {s.ec_mutex_core, s.ec_mutex_interface, s.ec_mutex_sb_smbus, s.ec_mutex_watchdog}) {
        EXPECT_EQ(handle, nullptr);
    }
    EXPECT_EQ(s.tavi_mutex_ec.load(), nullptr);
    EXPECT_EQ(s.chip_type, GetParam().chip_type);
    EXPECT_EQ(s.dynamic_table, GetParam().dynamic_table);
    EXPECT_EQ(s.ite_mailbox, GetParam().ite_mailbox);
}

TEST_P(EveryGeneration, InitialiseAfterUninitialiseOpensAndDetectsAgain) {
    auto& ec = board();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    ec.clear_trace();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.open_devices(), 1);
    const auto ops = ec.operations();
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0], W(0x29A, 0x80));  // the firmware version is read again
    EXPECT_EQ(state().dynamic_table, GetParam().dynamic_table);
}

TEST_P(EveryGeneration, WrongHandshakeFailsAndLeavesNothingOpen) {
    auto& ec = board(",handshake=55");
    EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_ERROR);
    EXPECT_EQ(state().lib_initialised.load(), 0);
    EXPECT_EQ(ec.open_devices(), 0);
    EXPECT_EQ(state().ex_g_hTaviEC, nullptr);
    EXPECT_EQ(state().pec_ctrl, nullptr);
    EXPECT_EQ(state().ec_mutex_interface, nullptr);
    std::uint32_t count = 0;
    EXPECT_EQ(EApiGPIOGetCount(&count), EAPI_STATUS_NOT_INITIALIZED);

    // The next initialisation starts afresh: open, detection, tables and set-up again.
    ec.set_handshake(0x95);
    ec.clear_trace();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.open_devices(), 1);
    EXPECT_EQ(ec.operations().front(), W(0x29A, 0x80));
    EXPECT_EQ(state().chip_type, GetParam().chip_type);
}

TEST_P(EveryGeneration, ExportsBeforeInitialisationAnswerNotInitialisedWithoutTraffic) {
    auto& ec = board();
    std::uint32_t value = 0, other = 0;
    EXPECT_EQ(EApiGPIOGetCount(&value), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiGPIOGetDirectionCaps(0, &value, &other), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiGPIOGetDirection(0x10000, 0xFF, &value), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiGPIOSetDirection(0x10000, 0xFF, 0), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiGPIOGetLevel(0x10000, 0xFF, &value), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiGPIOSetLevel(0x10000, 0xFF, 0xF2), EAPI_STATUS_NOT_INITIALIZED);
    // Bad arguments do not matter before initialisation.
    EXPECT_EQ(EApiGPIOGetCount(nullptr), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiGPIOSetLevel(99, 0, 0), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiLibUnInitialize(), EAPI_STATUS_NOT_INITIALIZED);
    // The raw ports work in any state; without an open device the request fails.
    EXPECT_EQ(EC_ReadIO(0x29A, &value), 0u);
    EXPECT_EQ(EC_ReadIO(0x29A, nullptr), EAPI_STATUS_ERROR);
    EXPECT_EQ(EC_WriteIO(0x299, 1), 0u);
    EXPECT_TRUE(ec.operations().empty());
    EXPECT_EQ(ec.open_devices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kelvra, EveryGeneration, ::testing::ValuesIn(kGenerations),
                         [](const auto& test) {
                             return test_support::case_name(test.param.configuration);
                         });

TEST(FirmwareGeneration, MailboxTablesFromVersion1106On) {
    using boardlib::lifecycle::dynamic_table_for;
    EXPECT_EQ(dynamic_table_for(0x11050000), 0u);
    EXPECT_EQ(dynamic_table_for(0x1105FFFF), 0u);
    EXPECT_EQ(dynamic_table_for(0x11060000), 1u);
    EXPECT_EQ(dynamic_table_for(0x12000000), 1u);
    EXPECT_EQ(dynamic_table_for(0x10FF0000), 0u);
    EXPECT_EQ(dynamic_table_for(0xFF000000), 1u);
}

class Lifecycle : public SimulatedBoard {};

TEST_F(Lifecycle, WithoutSimulatorOrDeviceNodeOpeningFailsAsWithoutDriver) {
    ::unsetenv("KELVRA_EC_SIM");
    EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_ERROR);
    EXPECT_EQ(state().ex_g_hTaviEC, nullptr);
    EXPECT_EQ(EApiLibUnInitialize(), EAPI_STATUS_NOT_INITIALIZED);
}

TEST_F(Lifecycle, ConfigurationTheSimulatorRefusesFailsTheOpen) {
    for (const char* text : {"kind=", "kind=0x100", "fw=1.2.3.4.5", "colour=red", "gpio=9",
                             "fault=sometimes", "noequals"}) {
        ::setenv("KELVRA_EC_SIM", text, 1);
        EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_ERROR) << text;
        EXPECT_EQ(state().ex_g_hTaviEC, nullptr) << text;
    }
}

TEST_F(Lifecycle, UnreadableMailboxTablesFailAndCloseTheDevice) {
    auto& ec = install_controller("kind=18,fw=11.06.00.00");
    ec.on_mailbox_command(0x20, [](std::array<std::uint8_t, 48>&) -> std::uint8_t { return 2; });
    EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_ERROR);
    EXPECT_EQ(ec.open_devices(), 0);
    EXPECT_EQ(state().pec_ctrl, nullptr);
}

TEST_F(Lifecycle, ControllerThatNeverAnswersFailsWithoutHanging) {
    for (const char* text : {"kind=16,fault=no_answer", "kind=18,fw=11.06.00.00,fault=busy"}) {
        auto& ec = install_controller(text);
        EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_ERROR) << text;
        EXPECT_EQ(ec.open_devices(), 0) << text;
    }
}

TEST_F(Lifecycle, ItemWithDeviceIdFFIsNeverWrittenIntoTheMap) {
    // Index-port tables, mailbox tables by port and mailbox tables by controller command.
    for (const char* text :
         {"kind=16,fw=10.00.00.00", "kind=18,fw=11.06.00.00", "kind=28,fw=12.00.00.00"}) {
        auto& ec = install_controller(text);
        ec.set_items({{0x10, 0x47, 0}, {0xFF, 0x09, 0}, {0x11, 0x46, 0}});
        ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS) << text;
        const auto& record = *state().pec_ctrl;
        EXPECT_EQ(record.item_valid[1], 1) << text;
        EXPECT_EQ(record.item_device_id[1], 0xFF) << text;
        EXPECT_EQ(record.item_pin[0], 0x47) << text;  // the byte after the map is untouched
        for (std::size_t id = 0; id < EC_DEVICE_MAP_SIZE; ++id) {
            EXPECT_NE(record.device_id_2_item_number[id], 1) << text << " id " << id;
        }
        EXPECT_EQ(record.item_of(0xFF), EC_NO_ITEM) << text;
        EXPECT_EQ(record.item_of(0x11), 2) << text;
        reset_library();
    }
}

// Item and EEPROM answers that never come are not taken for bytes: a missing pin or device id
// fails the initialisation (the item table would be cut short or miss a device) and leaves
// nothing open, so that the next one starts afresh; a missing EEPROM byte takes the last one read
// (0xFF before the first), as a failed access does, and the board still opens.
TEST_F(Lifecycle, ItemOrEepromAnswerThatNeverComesIsNotTakenForAByte) {
    struct Case {
        std::uint8_t silent_command;
        std::uint32_t status;
        std::uint8_t first_block_byte;
    };
    const Case cases[] = {{0x21, EAPI_STATUS_ERROR, 0x00},
                          {0x22, EAPI_STATUS_ERROR, 0x00},
                          {0x98, EAPI_STATUS_SUCCESS, 0xFF}};
    for (const auto& c : cases) {
        auto& ec = install_controller("kind=16,fw=10.00.00.00");
        ec.set_silent_command(c.silent_command, true);
        ASSERT_EQ(EApiLibInitialize(), c.status) << int(c.silent_command);
        std::uint32_t count = 9;
        if (c.status == EAPI_STATUS_ERROR) {
            EXPECT_FALSE(state().pec_ctrl) << int(c.silent_command);
            EXPECT_EQ(EApiGPIOGetCount(&count), EAPI_STATUS_NOT_INITIALIZED);
            ec.set_silent_command(c.silent_command, false);
            ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS) << int(c.silent_command);
        }
        ASSERT_EQ(EApiGPIOGetCount(&count), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(count, 8u) << int(c.silent_command);
        if (c.status == EAPI_STATUS_SUCCESS) {
            EXPECT_EQ(state().board_info_block[0], c.first_block_byte) << int(c.silent_command);
        }
        reset_library();
    }
}

// The whole conversation of an initialisation on the generations that build their tables with
// index commands: firmware version and kind, the item table up to its end, the board
// information block byte by byte, the interrupt number, the handshake.
TEST_F(Lifecycle, IndexTableGenerationsOpenWithTheseBytesExactly) {
    using sim::ec::PortOp;
    using sim::ec::R;
    struct Case {
        const char* configuration;
        std::array<std::uint8_t, 4> firmware;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {"kind=16,fw=10.00.00.00,items=4", {0x10, 0x00, 0x00, 0x00}, 0x16},
        {"kind=18,fw=11.05.AB.CD,items=4", {0x11, 0x05, 0xAB, 0xCD}, 0x18},
    };
    for (const auto& c : cases) {
        auto& ec = install_controller(c.configuration);
        const auto eeprom = ec.eeprom();
        ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS) << c.configuration;
        std::vector<PortOp> expected;
        auto add = [&](std::initializer_list<PortOp> ops) { expected.insert(expected.end(), ops); };
        const std::uint8_t firmware_addresses[] = {0xF8, 0xF9, 0xFE, 0xFF};
        for (int i = 0; i < 4; ++i) {
            add({W(0x29A, 0x80), W(0x299, firmware_addresses[i]), R(0x299, c.firmware[i])});
        }
        add({W(0x29A, 0x80), W(0x299, 0xFB), R(0x299, c.kind)});
        // Items: battery converter (0x50 on pin 1), fan (0x20 on pin 2), GPIO pins 0 and 1;
        // the fifth pin reads 0xFF and ends the table.
        const std::uint8_t pins[] = {0x01, 0x02, 0x47, 0x46};
        const std::uint8_t ids[] = {0x50, 0x20, 0x10, 0x11};
        for (std::uint8_t i = 0; i < 4; ++i) {
            add({W(0x29A, 0x20), W(0x299, i), R(0x299, i), W(0x29A, 0x21), R(0x299, pins[i]),
                 W(0x29A, 0x22), R(0x299, ids[i])});
        }
        add({W(0x29A, 0x20), W(0x299, 4), R(0x299, 4), W(0x29A, 0x21), R(0x299, 0xFF)});
        for (std::uint32_t address = 0; address < 0x6C; ++address) {
            add({W(0x29A, 0x90), R(0x299, 0x03),                  // status: ready
                 W(0x29A, 0x96), W(0x299, 0x01), R(0x299, 0x01),  // block 1
                 W(0x29A, 0x97), W(0x299, address), R(0x299, 1),  // data index
                 W(0x29A, 0x98), R(0x299, eeprom[address]),       // the byte
                 W(0x29A, 0x92), R(0x299, 0x80)});                // done
        }
        add({W(0x29A, 0x89), W(0x299, 0x52), W(0x299, 0x00)});  // interrupt number: none
        add({W(0x29A, 0x30), R(0x299, 0x95)});
        EXPECT_EQ(ec.operations(), expected) << c.configuration;
        reset_library();
    }
}

// Callers that initialise, drive the bank and uninitialise from several threads at once: each
// call runs whole under the export mutex, and a successful initialisation always keeps the
// handle of that mutex, even when an uninitialisation ran while it waited.
TEST_F(Lifecycle, InitialiseAndUninitialiseFromSeveralThreadsAtOnce) {
    install_controller("kind=16,fw=10.00.00.00");
    std::atomic<bool> unexpected{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 25; ++i) {
                const std::uint32_t init = EApiLibInitialize();
                if (init != EAPI_STATUS_SUCCESS && init != EAPI_STATUS_INITIALIZED) {
                    unexpected = true;
                }
                {
                    // Looked at under the export mutex, so that no other caller is half-way.
                    NamedMutex* const mutex = NamedMutex::open(TAVI_MUTEX_EC);
                    MutexHold hold(mutex);
                    if (state().lib_initialised.load() == 1 &&
                        state().tavi_mutex_ec.load() == nullptr) {
                        unexpected = true;
                    }
                }
                const std::uint32_t set = EApiGPIOSetLevel(0x10000, 0xFF, static_cast<unsigned>(i));
                if (set != EAPI_STATUS_SUCCESS && set != EAPI_STATUS_NOT_INITIALIZED) {
                    unexpected = true;
                }
                const std::uint32_t done = EApiLibUnInitialize();
                if (done != EAPI_STATUS_SUCCESS && done != EAPI_STATUS_NOT_INITIALIZED) {
                    unexpected = true;
                }
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(unexpected.load());
    EXPECT_EQ(state().lib_initialised.load(), 0);
    EXPECT_EQ(state().ex_g_hTaviEC, nullptr);
}

// The board-information cache is read once at initialisation; a board whose EEPROM does not
// answer still opens. Byte by byte, a byte that fails takes the value of the last one read
// (0xFF before the first); the mailbox page read leaves its prepared buffer (0xFF, then 0x00).
TEST_F(Lifecycle, BoardInformationThatCannotBeReadDoesNotStopTheOpen) {
    using Block = std::vector<std::uint8_t>;
    auto first_bytes = [] {
        const auto& block = state().board_info_block;
        return Block(block.begin(), block.begin() + 8);
    };
    auto& by_index = install_controller("kind=16,fw=10.00.00.00");
    for (const std::uint8_t address : {0, 1, 4}) by_index.set_eeprom_byte_fails(address, true);
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    // The EEPROM holds 00 00 01 02 00 00 00 2A.
    EXPECT_EQ(first_bytes(), (Block{0xFF, 0xFF, 0x01, 0x02, 0x02, 0x00, 0x00, 0x2A}));
    reset_library();

    auto& by_mailbox = install_controller("kind=18,fw=11.06.00.00");
    by_mailbox.on_mailbox_command(0x01, [](std::array<std::uint8_t, 48>&) -> std::uint8_t {
        return 0x10;  // no device answered
    });
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(first_bytes(), (Block{0xFF, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(state().board_info_block[0x6B], 0);
}

// The trace file that the configuration names gets one line per port operation, with the
// process and thread that made it, so that the traffic of several processes can be read
// together.
TEST_F(Lifecycle, TraceFileOfTheConfigurationHoldsEveryPortOperation) {
    test_support::TempFolder folder;
    const std::string path = (folder / "ports.trace").string();
    auto& ec = install_controller("kind=16,fw=10.00.00.00,items=4,trace=" + path);
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiGPIOSetLevel(0x10000, 0xFF, 0xF2), EAPI_STATUS_NOT_FOUND);  // only two pins
    const auto operations = ec.operations();
    std::ifstream trace(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(trace, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), operations.size());
    const std::string owner =
        std::to_string(::getpid()) + " " + std::to_string(::syscall(SYS_gettid)) + " ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], owner + sim::ec::to_string(operations[i])) << i;
    }
    EXPECT_EQ(lines.front(), owner + "W 29A 80");
}

int open_descriptors() {
    int count = 0;
    if (DIR* folder = ::opendir("/proc/self/fd")) {
        while (::readdir(folder) != nullptr) ++count;
        ::closedir(folder);
    }
    return count;
}

TEST_F(Lifecycle, RepeatedInitialisationKeepsOneHandleOfTheExportMutex) {
    install_controller("kind=18,fw=12.00.00.00");
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    NamedMutex* const first = state().tavi_mutex_ec.load();
    ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(state().tavi_mutex_ec.load(), nullptr);
    const int descriptors = open_descriptors();
    for (int round = 0; round < 20; ++round) {
        ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_INITIALIZED);
        EXPECT_EQ(state().tavi_mutex_ec.load(), first);
        ASSERT_EQ(EApiLibUnInitialize(), EAPI_STATUS_SUCCESS);
    }
    EXPECT_EQ(open_descriptors(), descriptors);
    EXPECT_FALSE(first->unlock()) << "every initialisation released the mutex it took";
}

}  // namespace
}  // namespace boardlib_test
