#include "boardlib/ec/mailbox_requests.h"

#include <algorithm>

#include "boardlib/ec/mailbox_engine.h"

namespace boardlib::ec {

namespace {

bool read_table(std::uint8_t which, ItemTable& table) {
    auto rq = make_request(MBOX_CMD_DYNAMIC_TABLE, which);
    rq.rq_length = static_cast<std::uint8_t>(table.size());
    if (ECLib_mbox_read(rq) != 1) return false;
    std::copy_n(rq.rq_data.begin(), table.size(), table.begin());
    return true;
}

}  // namespace

bool ECLib_Get_Pin_State(std::uint8_t device_id, std::uint8_t* bytes, unsigned count) {
    auto rq = make_request(MBOX_CMD_PIN_STATE_READ, device_id);
    rq.rq_by_class = 1;
    if (ECLib_mbox_read(rq) != 1) return false;
    std::copy_n(rq.rq_data.begin(), std::min<unsigned>(count, MBOX_DATA_REGISTERS), bytes);
    return true;
}

bool ECLib_Set_Pin_State(std::uint8_t byte, std::uint8_t device_id) {
    auto rq = make_request(MBOX_CMD_PIN_STATE_WRITE, device_id);
    rq.rq_by_class = 1;
    rq.rq_data[0] = byte;
    return ECLib_mbox_write(rq) == 1;
}

bool ECLib_read_ecram(std::uint8_t bank, std::uint8_t address, std::uint8_t& value) {
    auto rq = make_request(MBOX_CMD_ECRAM_READ, bank);
    rq.rq_write_count = 1;
    rq.rq_data[0] = address;
    rq.rq_length = 1;
    if (ECLib_mbox_read(rq) != 1) return false;
    value = rq.rq_data[1];
    return true;
}

bool ECLib_write_ecram(std::uint8_t bank, std::uint8_t address, std::uint8_t value) {
    auto rq = make_request(MBOX_CMD_ECRAM_WRITE, bank);
    rq.rq_write_count = 1;
    rq.rq_data[0] = address;
    rq.rq_length = 1;
    rq.rq_data[1] = value;
    return ECLib_mbox_write(rq) == 1;
}

std::uint8_t ECLib_acpi_ram_read(std::uint8_t address) {
    std::uint8_t value = 0;
    return ECLib_read_ecram(BANK_ACPI, address, value) ? value : 0;
}

bool ECLib_acpi_ram_write(std::uint8_t address, std::uint8_t value) {
    return ECLib_write_ecram(BANK_ACPI, address, value);
}

bool ECLib_get_device_id_by_dynamic_table(ItemTable& table) {
    return read_table(TABLE_DEVICE_ID, table);
}

bool ECLib_get_hw_pin_by_dynamic_table(ItemTable& table) {
    return read_table(TABLE_HW_PIN, table);
}

bool ECLib_get_polarity_by_dynamic_table(ItemTable& table) {
    return read_table(TABLE_POLARITY, table);
}

bool ECLib_read_config_status(std::uint8_t& status) {
    return read_byte_request(MBOX_CMD_CONFIG, 0, status);
}

bool ECLib_write_config_control(std::uint8_t code) {
    return write_byte_request(MBOX_CMD_CONFIG, 3, code);
}

bool ECLib_read_config_buffer(std::array<std::uint8_t, 16>& bytes) {
    auto rq = make_request(MBOX_CMD_CONFIG, 4);
    rq.rq_write_count = 1;
    rq.rq_data[0] = 0;
    rq.rq_length = 16;
    if (ECLib_mbox_read(rq) != 1) return false;
    std::copy_n(rq.rq_data.begin() + 1, bytes.size(), bytes.begin());
    return true;
}

bool ECLib_write_config_buffer(const std::array<std::uint8_t, 8>& bytes) {
    auto rq = make_request(MBOX_CMD_CONFIG, 5);
    rq.rq_write_count = 1;
    rq.rq_data[0] = 8;
    rq.rq_length = 8;
    std::copy(bytes.begin(), bytes.end(), rq.rq_data.begin() + 1);
    return ECLib_mbox_write(rq) == 1;
}

bool ECLib_read_gpio_setting(std::uint8_t device_id, std::uint8_t& setting) {
    return read_byte_request(MBOX_CMD_GPIO_SETTING_READ, device_id, setting);
}

bool ECLib_write_gpio_setting(std::uint8_t device_id, std::uint8_t setting) {
    return write_byte_request(MBOX_CMD_GPIO_SETTING_WRITE, device_id, setting);
}

}  // namespace boardlib::ec
