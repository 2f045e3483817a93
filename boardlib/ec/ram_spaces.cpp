#include "boardlib/ec/ram_spaces.h"

#include "boardlib/core/library_state.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/ec/mailbox_requests.h"

namespace boardlib::ec {

namespace {

bool by_mailbox() {
    return core::state().dynamic_table == 1;
}

bool read_ram_checked(std::uint8_t bank, std::uint8_t command, std::uint8_t address,
                      std::uint8_t& value) {
    std::uint8_t read = 0;
    if (by_mailbox()) {
        if (!ECLib_read_ecram(bank, address, read)) return false;
    } else if (!ECLib_Write_Byte(command, address) || !read_answer(read)) {
        return false;
    }
    value = read;
    return true;
}

bool write_ram_checked(std::uint8_t bank, std::uint8_t command, std::uint8_t address,
                       std::uint8_t value) {
    if (by_mailbox()) return ECLib_write_ecram(bank, address, value);
    return ECLib_Write_Byte(command, address) && write_data(value);
}

std::uint8_t read_ram(std::uint8_t bank, std::uint8_t command, std::uint8_t address) {
    std::uint8_t value = 0;
    return read_ram_checked(bank, command, address, value) ? value : 0;
}

void write_ram(std::uint8_t bank, std::uint8_t command, std::uint8_t address, std::uint8_t value) {
    write_ram_checked(bank, command, address, value);
}

}  // namespace

std::uint8_t ECLib_ACPIRAMRead(std::uint8_t address) {
    return read_ram(BANK_ACPI, CMD_ACPI_RAM_READ, address);
}

void ECLib_HWRAMWrite(std::uint8_t address, std::uint8_t value) {
    write_ram(BANK_HW, CMD_HW_RAM_WRITE, address, value);
}

bool read_acpi_ram(std::uint8_t address, std::uint8_t& value) {
    return read_ram_checked(BANK_ACPI, CMD_ACPI_RAM_READ, address, value);
}

bool read_hw_ram(std::uint8_t address, std::uint8_t& value) {
    return read_ram_checked(BANK_HW, CMD_HW_RAM_READ, address, value);
}

bool write_acpi_ram(std::uint8_t address, std::uint8_t value) {
    return write_ram_checked(BANK_ACPI, CMD_ACPI_RAM_WRITE, address, value);
}

bool write_hw_ram(std::uint8_t address, std::uint8_t value) {
    return write_ram_checked(BANK_HW, CMD_HW_RAM_WRITE, address, value);
}

bool write_extend_ram(std::uint8_t address, std::uint8_t value) {
    return write_ram_checked(BANK_EXTEND, CMD_EXTEND_RAM_WRITE, address, value);
}

int ECLib_GetChipType() {
    auto& s = core::state();
    switch (ECLib_ACPIRAMRead(ACPI_CHIP_KIND)) {
        case CHIP_KIND_INDEX_PORT:
            s.chip_type = core::CHIP_TYPE_INDEX_PORT;
            return 0;
        case CHIP_KIND_MAILBOX:
            s.chip_type = core::CHIP_TYPE_MAILBOX;
            return 0;
        case CHIP_KIND_COMMAND:
            s.chip_type = core::CHIP_TYPE_COMMAND;
            return 0;
        default:
            return -1;
    }
}

}  // namespace boardlib::ec
