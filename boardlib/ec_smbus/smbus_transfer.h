#pragma once
// One SMBus transfer on the controller's channels, described once and carried out by either
// transport: the register block (index-port controller, channel by hardware pin) or one mailbox
// transfer (mailbox controller, channel by device id).

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "boardlib/ec_smbus/register_block.h"

namespace boardlib::ec_smbus {

struct SmbusTransfer {
    std::uint8_t protocol = 0;
    std::uint8_t address = 0;  // 8-bit form, as the caller gives it
    std::uint8_t command = 0;
    // Bytes to write (send, byte, word low and high, block); the results of reads.
    std::array<std::uint8_t, 41> data{};
    // Block transfers: bytes to write, or bytes wanted and then bytes read.
    std::uint8_t count = 0;
};

enum class BlockDirection { Write, Read };

// Whether this controller's transport carries a block of `count` bytes, asked before a byte of
// it is copied: status 0 when it does; EAPI_STATUS_ERROR on a controller without an SMBus of
// its own, whatever the count; EAPI_STATUS_INVALID_PARAMETER beyond the transport (32 bytes in
// the register block; 41 written or 32 read through the mailbox).
std::uint32_t check_block(unsigned count, BlockDirection direction);

// Puts the caller's bytes into a block write, whole; false, with nothing copied, when they are
// more than the transfer's data bytes.
bool take_block(SmbusTransfer& transfer, std::span<const std::uint8_t> bytes);

// Through the register block on the channel at this hardware pin. `select` false: the channel
// selected by the previous transfer stays (the repeated byte transfers). Any register access
// that fails fails the transfer; its results are whole only when it is Done.
BlockOutcome register_block_transfer(std::uint8_t pin, SmbusTransfer& transfer, bool select = true);

// One mailbox transfer on the channel device.
bool mailbox_transfer(std::uint8_t channel, SmbusTransfer& transfer);

// On this controller: index-port kind, the channels 0x29, 0x28 and 0x2A in turn, on to the next
// only while the controller says that the channel or the device is not there; mailbox kind, the
// chosen channel. The transfer keeps its results only on success. Status 0 or 0xFFFFF0FF.
std::uint32_t run_transfer(SmbusTransfer& transfer);

}  // namespace boardlib::ec_smbus
