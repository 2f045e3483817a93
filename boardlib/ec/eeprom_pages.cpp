#include "boardlib/ec/eeprom_pages.h"

#include <algorithm>
#include <vector>

#include "boardlib/ec/mailbox_access.h"
#include "boardlib/ec/mailbox_smbus.h"

namespace boardlib::ec {

namespace {

constexpr unsigned kMaxTransferBytes = 41;
constexpr std::uint8_t kProtocolWriteRead = 15;
constexpr std::uint8_t kProtocolLongRead = 1;
constexpr std::uint8_t kRegReadLength = 5;
constexpr std::uint8_t kRegWriteLength = 6;
constexpr std::uint8_t kRegTransferData = 7;

}  // namespace

std::uint8_t eeprom_slave_of(std::uint16_t eeprom_address) {
    return static_cast<std::uint8_t>(EEPROM_SLAVE + 2 * (eeprom_address >> 8));
}

int ECLib_mbox_block_write(std::span<const std::uint8_t> bytes, std::uint8_t slave,
                           std::uint8_t* read_buffer, unsigned read_length) {
    const auto count =
        static_cast<std::uint8_t>(std::min<std::size_t>(bytes.size(), kMaxTransferBytes));
    const auto reads = static_cast<std::uint8_t>(std::min(read_length, kMaxTransferBytes));
    if (!ECLib_mbox_wait_ready()) return 0;
    if (!ECLib_write_IO_mailbox(MBOX_REG_PARAMETER, EEPROM_CHANNEL) ||
        !ECLib_write_IO_mailbox(MBOX_REG_DATA, slave) ||
        !ECLib_write_IO_mailbox(MBOX_REG_DATA + 1, 0) ||
        !ECLib_write_IO_mailbox(kRegReadLength, reads) ||
        !ECLib_write_IO_mailbox(kRegWriteLength, count)) {
        return 0;
    }
    // A byte the controller did not take would go to the EEPROM as whatever its register held.
    if (!write_mailbox_registers(kRegTransferData, bytes.first(count))) return 0;
    if (!ECLib_write_IO_mailbox(MBOX_REG_COMMAND, kProtocolWriteRead)) return 0;
    if (!ECLib_mbox_wait_ready()) return 0;
    std::uint8_t status = 0;
    if (!ECLib_read_IO_mailbox(MBOX_REG_STATUS, status)) return 0;
    if (status != SMBUS_OK) return status;
    if (read_buffer == nullptr) return 1;
    return read_mailbox_registers(kRegTransferData, std::span(read_buffer, reads)) ? 1 : 0;
}

bool ECLib_EEPROM_ReadPage(std::uint16_t eeprom_address,
                           std::array<std::uint8_t, 256>& destination) {
    mbox_smbus_request rq;
    rq.sm_protocol = kProtocolLongRead;
    rq.sm_channel = EEPROM_CHANNEL;
    rq.sm_slave = eeprom_slave_of(eeprom_address);
    rq.sm_command = 0;
    rq.sm_read_length = 0;
    rq.sm_write_length = 1;
    rq.sm_data[0] = static_cast<std::uint8_t>(eeprom_address & 0xFF);
    if (!ECLib_mbox_smbus(rq)) return false;
    destination = rq.sm_block;
    return true;
}

int ECLib_EEPROM_WritePage(std::uint16_t eeprom_address, std::span<const std::uint8_t> bytes) {
    const std::size_t count = std::min<std::size_t>(bytes.size(), EEPROM_PAGE_WRITE_MAX);
    std::vector<std::uint8_t> buffer;
    buffer.reserve(count + 1);
    buffer.push_back(static_cast<std::uint8_t>(eeprom_address & 0xFF));
    buffer.insert(buffer.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(count));
    return ECLib_mbox_block_write(buffer, eeprom_slave_of(eeprom_address), nullptr, 0);
}

}  // namespace boardlib::ec
