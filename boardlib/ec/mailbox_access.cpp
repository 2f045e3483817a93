#include "boardlib/ec/mailbox_access.h"

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/driver/driver_contract.h"

namespace boardlib::ec {

using driver::EC_COMMAND_PORT;
using driver::EC_DATA_PORT;
using driver::ECLib_ReadIO;
using driver::ECLib_WriteIO;

namespace {

constexpr int kStatusPolls = 255;

template <class Ready>
bool poll_status(Ready ready) {
    for (int poll = 0; poll < kStatusPolls; ++poll) {
        std::uint32_t status = 0;
        if (ECLib_ReadIO(EC_COMMAND_PORT, status) && ready(static_cast<std::uint8_t>(status))) {
            return true;
        }
        // Two short pauses, then a burst of polls without pause, then pauses again.
        if (poll <= 1 || poll > 100) driver::pause_ms(1);
    }
    return false;
}

bool command_path() {
    const auto& s = core::state();
    return s.ite_mailbox == 1 && s.dynamic_table == 1;
}

}  // namespace

bool ECLib_WaitOBF() {
    return poll_status([](std::uint8_t status) { return (status & driver::EC_STATUS_OBF) != 0; });
}

bool ECLib_WaitIBC() {
    return poll_status([](std::uint8_t status) { return (status & driver::EC_STATUS_IBF) == 0; });
}

bool ECLib_read_IO_mailbox(std::uint8_t offset, std::uint8_t& value) {
    if (offset >= MBOX_REGISTER_COUNT) return false;
    std::uint32_t read = 0;
    if (command_path()) {
        if (!ECLib_WaitIBC()) return false;
        std::uint32_t stale = 0;
        ECLib_ReadIO(EC_DATA_PORT, stale);  // clears an output byte left from before
        if (!ECLib_WriteIO(EC_COMMAND_PORT, MBOX_CMD_READ_BASE + offset)) return false;
        if (!ECLib_WaitOBF()) return false;
        if (!ECLib_ReadIO(EC_DATA_PORT, read)) return false;
    } else {
        if (!ECLib_WriteIO(driver::MBOX_INDEX_PORT, offset)) return false;
        if (!ECLib_ReadIO(driver::MBOX_DATA_PORT, read)) return false;
    }
    value = static_cast<std::uint8_t>(read & 0xFF);
    return true;
}

bool ECLib_write_IO_mailbox(std::uint8_t offset, std::uint8_t value) {
    if (offset >= MBOX_REGISTER_COUNT) return false;
    if (command_path()) {
        if (!ECLib_WaitIBC()) return false;
        if (!ECLib_WriteIO(EC_COMMAND_PORT, MBOX_CMD_WRITE_BASE + offset)) return false;
        if (!ECLib_WaitIBC()) return false;
        return ECLib_WriteIO(EC_DATA_PORT, value);
    }
    if (!ECLib_WriteIO(driver::MBOX_INDEX_PORT, offset)) return false;
    return ECLib_WriteIO(driver::MBOX_DATA_PORT, value);
}

bool read_mailbox_registers(std::uint8_t first, std::span<std::uint8_t> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!ECLib_read_IO_mailbox(static_cast<std::uint8_t>(first + i), values[i])) return false;
    }
    return true;
}

bool write_mailbox_registers(std::uint8_t first, std::span<const std::uint8_t> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!ECLib_write_IO_mailbox(static_cast<std::uint8_t>(first + i), values[i])) return false;
    }
    return true;
}

bool ECLib_mbox_wait_ready() {
    for (int poll = 0; poll < 255; ++poll) {
        std::uint8_t command = 0xFF;
        if (!ECLib_read_IO_mailbox(MBOX_REG_COMMAND, command)) return false;
        if (command == 0) return true;
        driver::pause_ms(1);
    }
    return false;
}

}  // namespace boardlib::ec
