#include "boardlib/lifecycle/ec_table.h"

#include <memory>

#include "boardlib/core/library_state.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/ec/mailbox_requests.h"

namespace boardlib::lifecycle {

using core::EC_ITEM_COUNT;
using core::EC_NO_ITEM;
using core::EC_TABLE_END;
using core::EcControlRecord;

namespace {

// Marks item i valid and maps its device id. An id of 0xFF lies outside the 255-entry map and
// is left unmapped.
void enter_item(EcControlRecord& record, std::size_t i) {
    record.item_valid[i] = 1;
    const std::uint8_t device_id = record.item_device_id[i];
    if (device_id < record.device_id_2_item_number.size()) {
        record.device_id_2_item_number[device_id] = static_cast<std::uint8_t>(i);
    }
}

void end_from(EcControlRecord& record, std::size_t first) {
    for (std::size_t i = first; i < EC_ITEM_COUNT; ++i) {
        record.item_valid[i] = 0;
        record.item_pin[i] = EC_TABLE_END;
    }
}

bool open_by_mailbox(EcControlRecord& record) {
    ec::ItemTable device_ids{}, pins{}, polarities{};
    if (!ec::ECLib_get_device_id_by_dynamic_table(device_ids)) return false;
    if (!ec::ECLib_get_hw_pin_by_dynamic_table(pins)) return false;
    if (!ec::ECLib_get_polarity_by_dynamic_table(polarities)) return false;
    record.item_device_id = device_ids;
    record.item_pin = pins;
    record.item_polarity = polarities;
    for (std::size_t i = 0; i < EC_ITEM_COUNT; ++i) {
        if (record.item_pin[i] == EC_TABLE_END) {
            end_from(record, i);
            break;
        }
        enter_item(record, i);
    }
    return true;
}

// Item by item up to the pin 0xFF that ends the table. An item select, pin or device id that
// gets no answer fails the whole table: taken for the end, it would open the board without the
// items after it (its GPIO pins among them) until the library is opened again.
bool open_by_index_port(EcControlRecord& record) {
    ec::read_and_drop_answer();  // an answer byte left from before
    for (std::size_t i = 0; i < EC_ITEM_COUNT; ++i) {
        if (!ec::ECLib_Write_Byte(ec::CMD_ITEM_SELECT, static_cast<std::uint8_t>(i)) ||
            !ec::read_and_drop_answer()) {
            return false;
        }
        std::uint8_t pin = EC_TABLE_END;
        if (!ec::ECLib_Read_Byte(ec::CMD_ITEM_PIN, pin)) return false;
        record.item_pin[i] = pin;
        if (pin == EC_TABLE_END) {
            end_from(record, i);
            return true;
        }
        std::uint8_t device_id = EC_NO_ITEM;
        if (!ec::ECLib_Read_Byte(ec::CMD_ITEM_DEVICE_ID, device_id)) return false;
        record.item_device_id[i] = device_id;
        enter_item(record, i);
    }
    return true;
}

}  // namespace

void Alloc_EC_Table_Map() {
    auto record = std::make_unique<EcControlRecord>();
    record->device_id_2_item_number.fill(EC_NO_ITEM);
    record->item_pin.fill(EC_TABLE_END);
    record->item_device_id.fill(EC_NO_ITEM);
    record->item_polarity.fill(0xFF);
    record->item_valid.fill(0);
    core::state().pec_ctrl = std::move(record);
}

void Delete_Alloc_EC_Table_Map() {
    core::state().pec_ctrl.reset();
}

bool TaviEC_Open() {
    auto& s = core::state();
    s.pec_ctrl.reset();
    Alloc_EC_Table_Map();
    if (s.dynamic_table == 1) return open_by_mailbox(*s.pec_ctrl);
    return open_by_index_port(*s.pec_ctrl);
}

}  // namespace boardlib::lifecycle
