#include "boardlib/ec/mailbox_smbus.h"

#include <algorithm>

#include "boardlib/ec/mailbox_access.h"
#include "boardlib/ec/mailbox_engine.h"

namespace boardlib::ec {

namespace {

constexpr unsigned kMaxTransferBytes = 41;
constexpr unsigned kMaxBlockBytes = 32;
constexpr std::uint8_t kRegReadLength = 5;
constexpr std::uint8_t kRegWriteLength = 6;
constexpr std::uint8_t kRegTransferData = 7;

// Every byte counts: a data register the controller did not take would send it whatever the
// register held before.
bool write_data_bytes(const mbox_smbus_request& rq, unsigned count) {
    return write_mailbox_registers(kRegTransferData, std::span(rq.sm_data).first(count));
}

// Register writes before the command; false when any of them fails.
bool prepare(mbox_smbus_request& rq, unsigned protocol) {
    const unsigned write_length = std::min<unsigned>(rq.sm_write_length, kMaxTransferBytes);
    switch (protocol) {
        case 1:
            if (!ECLib_init_bufferram()) return false;
            if (!ECLib_write_IO_mailbox(kRegReadLength, rq.sm_read_length)) return false;
            if (!ECLib_write_IO_mailbox(kRegWriteLength, static_cast<std::uint8_t>(write_length))) {
                return false;
            }
            return write_data_bytes(rq, write_length);
        case 2:
        case 4:
        case 6:
            return ECLib_write_IO_mailbox(kRegTransferData, rq.sm_data[0]);
        case 8:
            return ECLib_write_IO_mailbox(kRegTransferData + 1, rq.sm_data[1]) &&
                   ECLib_write_IO_mailbox(kRegTransferData, rq.sm_data[0]);
        case 10:
            if (!ECLib_write_IO_mailbox(kRegWriteLength, static_cast<std::uint8_t>(write_length))) {
                return false;
            }
            return write_data_bytes(rq, write_length);
        case 14:
        case 15: {
            const auto read_length = std::min<unsigned>(rq.sm_read_length, kMaxTransferBytes);
            rq.sm_read_length = static_cast<std::uint8_t>(read_length);
            if (!ECLib_write_IO_mailbox(kRegReadLength, static_cast<std::uint8_t>(read_length))) {
                return false;
            }
            if (!ECLib_write_IO_mailbox(kRegWriteLength, static_cast<std::uint8_t>(write_length))) {
                return false;
            }
            return write_data_bytes(rq, write_length);
        }
        default:
            return true;
    }
}

// The results after the controller's success; false when any byte of them cannot be read, so
// that no byte the controller did not give is handed on as data.
bool collect(mbox_smbus_request& rq, unsigned protocol) {
    switch (protocol) {
        case 1: {
            const unsigned count = rq.sm_read_length == 0 ? 256 : rq.sm_read_length;
            return ECLib_read_bufferran(count, rq.sm_block.data());
        }
        case 5:
        case 7:
            return ECLib_read_IO_mailbox(kRegTransferData, rq.sm_data[0]);
        case 9:
            return ECLib_read_IO_mailbox(kRegTransferData + 1, rq.sm_data[1]) &&
                   ECLib_read_IO_mailbox(kRegTransferData, rq.sm_data[0]);
        case 11: {
            std::uint8_t count = 0;
            if (!ECLib_read_IO_mailbox(kRegReadLength, count)) return false;
            // A block is at most 32 bytes, and no more than the caller asked for (when it
            // asked) or the data registers hold.
            unsigned available = std::min<unsigned>({count, kMaxBlockBytes, kMaxTransferBytes});
            if (rq.sm_read_length != 0)
                available = std::min<unsigned>(available, rq.sm_read_length);
            rq.sm_read_length = static_cast<std::uint8_t>(available);
            rq.sm_block.fill(0);
            return read_mailbox_registers(kRegTransferData,
                                          std::span(rq.sm_block).first(available));
        }
        case 14:
        case 15:
            return read_mailbox_registers(kRegTransferData,
                                          std::span(rq.sm_block).first(rq.sm_read_length));
        default:
            return true;
    }
}

}  // namespace

bool ECLib_mbox_smbus(mbox_smbus_request& rq) {
    if (!ECLib_mbox_wait_ready()) return false;
    if (!ECLib_write_IO_mailbox(MBOX_REG_PARAMETER, rq.sm_channel)) return false;
    if (!ECLib_write_IO_mailbox(MBOX_REG_DATA, rq.sm_slave)) return false;
    if (!ECLib_write_IO_mailbox(MBOX_REG_DATA + 1, rq.sm_command)) return false;
    const unsigned protocol = rq.sm_protocol & 0x7F;
    if (protocol < 1 || protocol > 15 || protocol == 12 || protocol == 13) return false;
    if (!prepare(rq, protocol)) return false;
    if (!ECLib_write_IO_mailbox(MBOX_REG_COMMAND, rq.sm_protocol)) return false;
    if (!ECLib_mbox_wait_ready()) return false;
    std::uint8_t status = 0;
    if (!ECLib_read_IO_mailbox(MBOX_REG_STATUS, status) || status != SMBUS_OK) return false;
    return collect(rq, protocol);
}

bool ECLib_get_smb_freq(mbox_request& rq) {
    if (!ECLib_mbox_wait_ready()) return false;
    if (!ECLib_write_IO_mailbox(MBOX_REG_PARAMETER, rq.rq_parameter)) return false;
    if (!ECLib_write_IO_mailbox(MBOX_REG_COMMAND, rq.rq_command)) return false;
    if (!ECLib_mbox_wait_ready()) return false;
    std::uint8_t status = 0;
    if (!ECLib_read_IO_mailbox(MBOX_REG_STATUS, status) || status != 1) return false;
    if (!ECLib_read_IO_mailbox(MBOX_REG_DATA, rq.rq_data[0])) return false;
    return rq.rq_data[0] != 0 || ECLib_read_IO_mailbox(MBOX_REG_DATA + 1, rq.rq_data[1]);
}

bool ECLib_set_smb_freq(mbox_request& rq) {
    if (!ECLib_mbox_wait_ready()) return false;
    if (!ECLib_write_IO_mailbox(MBOX_REG_PARAMETER, rq.rq_parameter)) return false;
    if (!ECLib_write_IO_mailbox(MBOX_REG_DATA, rq.rq_data[0])) return false;
    if (rq.rq_data[0] == 0 && !ECLib_write_IO_mailbox(MBOX_REG_DATA + 1, rq.rq_data[1])) {
        return false;
    }
    if (!ECLib_write_IO_mailbox(MBOX_REG_COMMAND, rq.rq_command)) return false;
    if (!ECLib_mbox_wait_ready()) return false;
    std::uint8_t status = 0;
    return ECLib_read_IO_mailbox(MBOX_REG_STATUS, status) && status == 1;
}

bool ECLib_init_bufferram() {
    if (!ECLib_mbox_wait_ready()) return false;
    mbox_request rq;
    rq.rq_command = MBOX_CMD_BUFFER_RAM_PREPARE;
    return ECLib_mbox_write(rq) == 1;
}

namespace {

bool read_buffer_page(unsigned page, unsigned bytes, std::uint8_t* destination) {
    if (!ECLib_write_IO_mailbox(MBOX_REG_PARAMETER, static_cast<std::uint8_t>(page))) {
        return false;
    }
    if (!ECLib_write_IO_mailbox(MBOX_REG_COMMAND, MBOX_CMD_BUFFER_RAM_PAGE)) return false;
    if (!ECLib_mbox_wait_ready()) return false;
    std::uint8_t status = 0;
    if (!ECLib_read_IO_mailbox(MBOX_REG_STATUS, status) || status != 1) return false;
    return read_mailbox_registers(MBOX_REG_DATA, std::span(destination, bytes));
}

}  // namespace

bool ECLib_read_bufferran(unsigned count, std::uint8_t* destination) {
    constexpr unsigned kPage = 32;
    count = std::min(count, 256u);
    if (count == 0) return false;
    if (!ECLib_mbox_wait_ready()) return false;
    for (unsigned page = 0; page < count / kPage; ++page) {
        if (!read_buffer_page(page, kPage, destination + page * kPage)) return false;
    }
    const unsigned rest = count % kPage;
    if (rest != 0 &&
        !read_buffer_page(count / kPage, rest, destination + (count / kPage) * kPage)) {
        return false;
    }
    return true;
}

}  // namespace boardlib::ec
