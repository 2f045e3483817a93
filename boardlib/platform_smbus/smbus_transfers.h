#pragma once
// The chipset SMBus protocols, each packed into the shared record and handed to the driver.
// Called only with the export mutex held. Each returns true when the transfer went through.

#include <cstdint>
#include <span>

namespace boardlib::platform_smbus {

// The byte transfers with a command try a second time when the first fails.
bool SMBusReadByte(std::uint8_t address, std::uint8_t command, std::uint8_t& byte);
bool SMBusWriteByte(std::uint8_t address, std::uint8_t command, std::uint8_t value);
bool SMBusReceiveByte(std::uint8_t address, std::uint8_t& byte);
bool SMBusSendByte(std::uint8_t address, std::uint8_t value);
bool SMBusReadWord(std::uint8_t address, std::uint8_t command, std::uint16_t& word);
bool SMBusWriteWord(std::uint8_t address, std::uint8_t command, std::uint16_t word);
// `code` is the write-quick or the read-quick request.
bool SMBusQuick(std::uint32_t code, std::uint8_t address);
bool SMBusReset();

// A 7-bit address, doubled. EAPI status: 0 when a device answered (either of two reads gave a
// non-zero byte), 0xFFFFF0FF when none did, 0xFFFFF1FE when the driver reported an error.
std::uint32_t SMBusScanDevice(std::uint8_t address);

// At most 32 bytes.
bool SMBusWriteBlock(std::uint8_t address, std::uint8_t command,
                     std::span<const std::uint8_t> data);
// `count`: bytes wanted (at most 32), then bytes read; never more than wanted are copied.
bool SMBusReadBlock(std::uint8_t address, std::uint8_t command, std::uint8_t* data,
                    std::uint8_t& count);

// One byte transfer per byte, the n-th with the register command + n, 5 ms apart, no second
// try. The read keeps the bytes before a failed one.
bool SMBusReadByteMulti(std::uint8_t address, std::uint8_t command, std::uint8_t* data,
                        std::uint8_t count);
bool SMBusWriteByteMulti(std::uint8_t address, std::uint8_t command, const std::uint8_t* data,
                         std::uint8_t count);

}  // namespace boardlib::platform_smbus
