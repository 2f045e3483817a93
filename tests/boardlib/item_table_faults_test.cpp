// The initialisation under one fault at every use of the commands that read the controller's item
// table, on every generation: it opens with the whole table, or fails (so that the caller tries
// again) and the next initialisation opens whole. Only the table's own end marker ends it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// The item table as the library keeps it.
struct ItemTable {
    std::array<std::uint8_t, EC_DEVICE_MAP_SIZE> map{};
    std::array<std::uint8_t, EC_ITEM_COUNT> pins{};
    std::array<std::uint8_t, EC_ITEM_COUNT> device_ids{};
    std::array<std::uint8_t, EC_ITEM_COUNT> valid{};
    bool operator==(const ItemTable&) const = default;
};

ItemTable item_table() {
    const auto& record = *state().pec_ctrl;
    return {record.device_id_2_item_number, record.item_pin, record.item_device_id,
            record.item_valid};
}

// The commands that read the table: the item select, pin and device id on the index port; the
// table request through the mailbox.
std::vector<CommandFault> item_table_faults(bool mailbox_tables) {
    using Kind = CommandFault::Kind;
    if (mailbox_tables) return {{Kind::Refused, 0x20}};
    std::vector<CommandFault> faults;
    for (const std::uint8_t command : {0x20, 0x21, 0x22}) {
        faults.push_back({Kind::Silent, command});
        faults.push_back({Kind::Rejected, command});
    }
    return faults;
}

class ItemTableUnderFaults : public OnEveryGeneration {};

TEST_P(ItemTableUnderFaults, InitialisationOpensWithTheWholeTableOrFails) {
    const auto fresh = [&]() -> sim::ec::Controller& {
        return install_controller(GetParam().configuration);
    };
    reset_library();
    fresh();
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    const ItemTable whole = item_table();
    std::uint32_t pins = 0;
    ASSERT_EQ(EApiGPIOGetCount(&pins), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(pins, 8u);
    // Uninitialised first, so that the call again after a faulted one initialises afresh.
    const unsigned failed = fault_at_every_use(
        fresh, item_table_faults(mailbox_tables()), [&](sim::ec::Controller&) -> CallResult {
            EApiLibUnInitialize();
            const std::uint32_t status = EApiLibInitialize();
            if (status == EAPI_STATUS_SUCCESS) {
                std::uint32_t count = 0;
                const bool counted = EApiGPIOGetCount(&count) == EAPI_STATUS_SUCCESS;
                const bool as_whole = counted && count == 8 && item_table() == whole;
                return {status, as_whole ? "" : "opened with an item table cut short"};
            }
            if (status != EAPI_STATUS_ERROR) return {status, "an unexpected status"};
            std::uint32_t count = 0;
            return {status, EApiGPIOGetCount(&count) == EAPI_STATUS_NOT_INITIALIZED
                                ? ""
                                : "failed, but the library answers as initialised"};
        });
    EXPECT_GT(failed, 0u);
}

INSTANTIATE_ON_EVERY_GENERATION(ItemTableUnderFaults);

}  // namespace
}  // namespace boardlib_test
