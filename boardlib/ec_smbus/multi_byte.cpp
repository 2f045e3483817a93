#include "boardlib/ec_smbus/multi_byte.h"

#include <algorithm>
#include <array>

#include "boardlib/ec_smbus/register_block.h"
#include "boardlib/ec_smbus/smbus_transfer.h"

namespace boardlib::ec_smbus {

namespace {

// One transfer per byte; `each` prepares byte i's transfer and takes its result.
template <class Each>
bool per_byte(std::uint8_t protocol, std::uint8_t address, std::uint8_t command, std::uint8_t count,
              Each&& each) {
    const auto pin = channel_pin(MULTI_BYTE_CHANNEL);
    if (!pin) return false;
    // The count is the length of the caller's buffer: 0 moves nothing.
    for (unsigned i = 0; i < count; ++i) {
        SmbusTransfer t;
        t.protocol = protocol;
        t.address = address;
        t.command = command;
        const auto transfer = [&] {
            return register_block_transfer(*pin, t, i == 0) == BlockOutcome::Done;
        };
        if (!each(i, t, transfer)) return false;
    }
    return true;
}

}  // namespace

bool read_byte_multi(std::uint8_t address, std::uint8_t command, std::uint8_t* buffer,
                     std::uint8_t count) {
    // The bytes reach the caller only once every one of them was read.
    std::array<std::uint8_t, 0x100> read{};
    const bool done = per_byte(PROTOCOL_READ_BYTE, address, command, count,
                               [&](unsigned i, SmbusTransfer& t, auto transfer) {
                                   if (!transfer()) return false;
                                   read[i] = t.data[0];
                                   return true;
                               });
    if (done) std::copy_n(read.begin(), count, buffer);
    return done;
}

bool write_byte_multi(std::uint8_t address, std::uint8_t command, const std::uint8_t* data,
                      std::uint8_t count) {
    return per_byte(PROTOCOL_WRITE_BYTE, address, command, count,
                    [&](unsigned i, SmbusTransfer& t, auto transfer) {
                        t.data[0] = data[i];
                        return transfer();
                    });
}

}  // namespace boardlib::ec_smbus
