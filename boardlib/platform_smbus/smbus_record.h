#pragma once
// The chipset SMBus transfer record that every platform SMBus operation shares, and the single
// driver request that carries it: the record is the request's input and output, 16 bytes of
// header plus the data bytes. The export mutex keeps callers off the record; EC_MUTEX_SB_SMBUS
// is held around the driver request alone.

#include <cstdint>

#include "boardlib/driver/driver_contract.h"

namespace boardlib::platform_smbus {

#pragma pack(push, 1)
// The record with room for the driver's answer of a 32-byte block (16 + 32 bytes).
struct SmbusRecordArea {
    driver::SMBusTransfer transfer{};
    std::uint8_t spare = 0;
};
#pragma pack(pop)
static_assert(sizeof(SmbusRecordArea) == 48);

inline constexpr std::uint32_t SMBUS_RECORD_HEADER = 16;
inline constexpr std::uint32_t SMBUS_BLOCK_BYTES = 32;

// The record; it keeps what the last transfer left in it.
driver::SMBusTransfer& smbus_record();

// Sets the whole record for one transfer: address, command (0 without one), data byte,
// length; errCode 0.
void prepare(std::uint8_t address, bool command_used, std::uint8_t command, std::uint8_t data,
             std::uint32_t length);

// One driver request with the record, of 16 + `data_bytes` bytes each way (32 data bytes at
// most). True when the driver carried it out and reported no error; errCode is cleared before
// the request, so a stale error never counts.
bool smbus_request(std::uint32_t code, std::uint32_t data_bytes);

}  // namespace boardlib::platform_smbus
