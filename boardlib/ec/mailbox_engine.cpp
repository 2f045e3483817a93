#include "boardlib/ec/mailbox_engine.h"

namespace boardlib::ec {

mbox_request make_request(std::uint8_t command, std::uint8_t parameter) {
    mbox_request request;
    request.rq_command = command;
    request.rq_parameter = parameter;
    request.rq_send_parameter = 1;
    request.rq_check_status = 1;
    request.rq_expected_status = 1;
    return request;
}

bool write_byte_request(std::uint8_t command, std::uint8_t parameter, std::uint8_t byte) {
    auto rq = make_request(command, parameter);
    rq.rq_write_count = 1;
    rq.rq_data[0] = byte;
    return ECLib_mbox_write(rq) == 1;
}

bool read_byte_request(std::uint8_t command, std::uint8_t parameter, std::uint8_t& byte) {
    auto rq = make_request(command, parameter);
    rq.rq_read_count = 1;
    if (ECLib_mbox_read(rq) != 1) return false;
    byte = rq.rq_data[0];
    return true;
}

int ECLib_check_did_type(std::uint8_t id) {
    if (id == 0x00) return 0;
    if ((id >= 0x10 && id <= 0x1F) || (id >= 0x40 && id <= 0x45) || id == 0x79 || id == 0x89 ||
        id == 0x8A) {
        return 1;
    }
    if ((id >= 0x20 && id <= 0x27) || id == 0x88) return 2;
    if ((id >= 0x28 && id <= 0x2F) || (id >= 0x38 && id <= 0x3E) || id == 0x48 || id == 0x49) {
        return 3;
    }
    if (id >= 0x50 && id <= 0x74) return 4;
    if (id == 0x78) return 5;
    if ((id >= 0x75 && id <= 0x77) || (id >= 0x7A && id <= 0x82)) return 6;
    return 8;
}

unsigned class_read_size(int device_class) {
    switch (device_class) {
        case 0:
        case 1:
        case 2:
            return 1;
        case 4:
            return 5;
        case 6:
            return 2;
        default:
            return 0;
    }
}

unsigned class_write_size(int device_class) {
    return device_class <= 2 ? 1 : 0;
}

namespace {

constexpr std::uint8_t data_register(unsigned index) {
    return static_cast<std::uint8_t>(MBOX_REG_DATA + index);
}

// Writes rq_data[first..first + count) to their data registers.
bool write_data(const mbox_request& rq, unsigned count, unsigned first = 0) {
    return write_mailbox_registers(data_register(first),
                                   std::span(rq.rq_data).subspan(first, count));
}

// Reads data registers into rq_data[first..first + count).
bool read_data(mbox_request& rq, unsigned count, unsigned first = 0) {
    return read_mailbox_registers(data_register(first),
                                  std::span(rq.rq_data).subspan(first, count));
}

// How both engines begin: wait for the mailbox, then the parameter and the bytes written first.
bool begin_request(const mbox_request& rq) {
    if (!ECLib_mbox_wait_ready()) return false;
    if (rq.rq_send_parameter && !ECLib_write_IO_mailbox(MBOX_REG_PARAMETER, rq.rq_parameter)) {
        return false;
    }
    return rq.rq_write_count <= MBOX_DATA_REGISTERS && write_data(rq, rq.rq_write_count);
}

}  // namespace

int ECLib_mbox_read(mbox_request& rq) {
    if (!begin_request(rq)) return 0;
    if (rq.rq_length != 0 && !ECLib_write_IO_mailbox(MBOX_REG_LENGTH, rq.rq_length)) return 0;
    if (!ECLib_write_IO_mailbox(MBOX_REG_COMMAND, rq.rq_command)) return 0;
    if (rq.rq_check_status) {
        if (!ECLib_mbox_wait_ready()) return 0;
        std::uint8_t status = 0;
        if (!ECLib_read_IO_mailbox(MBOX_REG_STATUS, status)) return 0;
        if (status != rq.rq_expected_status) return status;
    }
    if (rq.rq_read_parameter && !ECLib_read_IO_mailbox(MBOX_REG_PARAMETER, rq.rq_parameter)) {
        return 0;
    }
    if (rq.rq_write_count + rq.rq_read_count > MBOX_DATA_REGISTERS) return 0;
    if (!read_data(rq, rq.rq_read_count)) return 0;
    std::uint8_t extra = rq.rq_length;
    if (extra == 0 && !ECLib_read_IO_mailbox(MBOX_REG_LENGTH, extra)) return 0;
    if (extra != 0) {
        if (unsigned{extra} + rq.rq_read_count + rq.rq_write_count > MBOX_DATA_REGISTERS) return 0;
        // The extra bytes follow the bytes written and read; each must be read, or a byte the
        // controller did not give would be taken for data.
        if (!read_data(rq, extra, unsigned{rq.rq_write_count} + rq.rq_read_count)) return 0;
    }
    if (rq.rq_read_length && !ECLib_read_IO_mailbox(MBOX_REG_LENGTH, rq.rq_length)) return 0;
    if (rq.rq_by_class) {
        const unsigned size = class_read_size(ECLib_check_did_type(rq.rq_parameter));
        if (size == 0 || !read_data(rq, size)) return 0;
    }
    return 1;
}

int ECLib_mbox_write(mbox_request& rq) {
    if (!begin_request(rq)) return 0;
    if (rq.rq_length != 0) {
        if (!ECLib_write_IO_mailbox(MBOX_REG_LENGTH, rq.rq_length)) return 0;
        if (unsigned{rq.rq_length} + rq.rq_read_count + rq.rq_write_count > MBOX_DATA_REGISTERS) {
            return 0;
        }
        if (!write_data(rq, rq.rq_length, unsigned{rq.rq_write_count} + rq.rq_read_count)) {
            return 0;
        }
    }
    if (rq.rq_by_class) {
        const unsigned size = class_write_size(ECLib_check_did_type(rq.rq_parameter));
        if (size == 0 || !write_data(rq, size)) return 0;
    }
    if (!ECLib_write_IO_mailbox(MBOX_REG_COMMAND, rq.rq_command)) return 0;
    if (rq.rq_check_status) {
        if (!ECLib_mbox_wait_ready()) return 0;
        std::uint8_t status = 0;
        if (!ECLib_read_IO_mailbox(MBOX_REG_STATUS, status)) return 0;
        if (status != rq.rq_expected_status) return 0;
    }
    if (rq.rq_read_length && !ECLib_read_IO_mailbox(MBOX_REG_LENGTH, rq.rq_length)) return 0;
    if (rq.rq_read_count > MBOX_DATA_REGISTERS) return 0;
    return read_data(rq, rq.rq_read_count) ? 1 : 0;
}

}  // namespace boardlib::ec
