#pragma once
// The two mailbox request engines. A request lays out its data registers as: the bytes written
// first, then the bytes read, then the extra bytes counted by the length register. The data
// registers are 3 to 46, so a request may use at most 44 of them in all.

#include <array>
#include <cstdint>

#include "boardlib/ec/mailbox_access.h"

namespace boardlib::ec {

struct mbox_request {
    std::uint8_t rq_command = 0;
    std::uint8_t rq_parameter = 0;
    std::uint8_t rq_spare = 0;
    std::uint8_t rq_write_count = 0;
    std::uint8_t rq_send_parameter = 0;
    std::uint8_t rq_read_parameter = 0;
    std::uint8_t rq_check_status = 0;
    std::uint8_t rq_expected_status = 0;
    std::uint8_t rq_read_count = 0;
    std::uint8_t rq_by_class = 0;
    std::uint8_t rq_read_length = 0;
    std::array<std::uint8_t, MBOX_DATA_REGISTERS> rq_data{};  // rq_data[i] is register i + 3
    std::uint8_t rq_length = 0;
};

// A request as every request operation prepares it: parameter sent, status checked, 1 expected.
mbox_request make_request(std::uint8_t command, std::uint8_t parameter);

// The two smallest requests: one byte written to the first data register, or one byte read
// from it. True when the request succeeded (the byte is stored only then).
bool write_byte_request(std::uint8_t command, std::uint8_t parameter, std::uint8_t byte);
bool read_byte_request(std::uint8_t command, std::uint8_t parameter, std::uint8_t& byte);

// Device classes and the size of a class-sized transfer (0 = the class has none).
int ECLib_check_did_type(std::uint8_t device_id);
unsigned class_read_size(int device_class);
unsigned class_write_size(int device_class);

// 1 on success, 0 on failure, or the status byte when it differs from the expected one; every
// result other than 1 is a failure.
int ECLib_mbox_read(mbox_request& request);
// 1 on success, 0 on failure.
int ECLib_mbox_write(mbox_request& request);

}  // namespace boardlib::ec
