#pragma once
// The board configuration block: 16 bytes in the controller's configuration space, whose bytes
// 8 to 15 are the storage lock flag (all 0xFF locked, all 0x00 unlocked; byte 8 is the one
// tested). Index-port configuration-byte accesses or the mailbox configuration requests, by
// dynamic_table; every change is committed to the EEPROM.

#include <array>
#include <cstdint>
#include <optional>

namespace boardlib::storage {

using ConfigBlock = std::array<std::uint8_t, 16>;

// False when any byte cannot be read.
bool EC_Board_Get_ConfigA(ConfigBlock& block);
// Writes bytes 8 to 15 and commits; false when a byte, the request or the commit fails.
bool EC_Board_Set_ConfigA(const ConfigBlock& block);

// Reads the block, sets bytes 8 to 15 to the flag, writes it back.
bool EC_SetSecurityLockUnLockFlag(std::uint8_t flag);

// Whether the lock flag is set; nullopt when the block cannot be read.
std::optional<bool> lock_state();

}  // namespace boardlib::storage
