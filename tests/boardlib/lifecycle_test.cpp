// Initialisation and uninitialisation against a simulated controller of every generation the
// library tells apart.

#include <dirent.h>
#include <gtest/gtest.h>

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "boardlib/lifecycle/board_open.h"
#include "sim/ec/sim_registry.h"
#include "tests/boardlib/simulated_board.h"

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
                         [](const auto& info) {
                             std::string name = info.param.configuration;
                             for (auto& c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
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
    auto& ec = install_controller("kind=16,fw=10.00.00.00");
    ec.set_items({{0x10, 0x47, 0}, {0xFF, 0x09, 0}, {0x11, 0x46, 0}});
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    const auto& record = *state().pec_ctrl;
    EXPECT_EQ(record.item_valid[1], 1);
    EXPECT_EQ(record.item_device_id[1], 0xFF);
    EXPECT_EQ(record.item_pin[0], 0x47);  // the byte after the map is untouched
    for (std::size_t id = 0; id < EC_DEVICE_MAP_SIZE; ++id) {
        EXPECT_NE(record.device_id_2_item_number[id], 1) << id;
    }
    EXPECT_EQ(record.item_of(0xFF), EC_NO_ITEM);
    EXPECT_EQ(record.item_of(0x11), 2);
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
    EXPECT_EQ(first->depth_of_this_thread(), 0u);
}

}  // namespace
}  // namespace boardlib_test
