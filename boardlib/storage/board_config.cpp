/*
 * Moves the 16-byte configuration block between the controller and memory and changes the lock
 * flag in its upper half. Each get or set picks its transport from the shared dynamic_table. A
 * flag change reads the block, edits it in memory, then writes and commits it.
 */
#include "boardlib/storage/board_config.h"

#include <algorithm>

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/ec/eeprom_bytes.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/ec/mailbox_requests.h"

namespace boardlib::storage {

namespace {

constexpr std::size_t kFlagFirst = 8;
constexpr std::uint8_t kLocked = 0xFF;

bool by_mailbox() {
    return core::state().dynamic_table == 1;
}

}  // namespace

bool EC_Board_Get_ConfigA(ConfigBlock& block) {
    if (by_mailbox()) return ec::ECLib_read_config_buffer(block);
    // Filled aside, so a byte that fails on the index port leaves the caller's block as it was.
    ConfigBlock read{};
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (!ec::EC_Read_EEPROM_Config(static_cast<std::uint8_t>(i), read[i])) return false;
    }
    block = read;
    return true;
}

bool EC_Board_Set_ConfigA(const ConfigBlock& block) {
    if (by_mailbox()) {
        std::array<std::uint8_t, 8> flag{};
        std::copy_n(block.begin() + kFlagFirst, flag.size(), flag.begin());
        if (!ec::ECLib_write_config_buffer(flag)) return false;
    } else {
        // Bytes 0 to 7 are never written, on either transport.
        for (std::size_t i = kFlagFirst; i < block.size(); ++i) {
            if (!ec::EC_Write_EEPROM_Config(static_cast<std::uint8_t>(i), block[i])) return false;
        }
    }
    // Reached only after every write succeeded, so a run that stopped half-way is not committed.
    return ec::ECLib_Write_EEPROM_Control(ec::COMMIT_BOARD_CONFIG);
}

bool EC_SetSecurityLockUnLockFlag(std::uint8_t flag) {
    ConfigBlock block{};
    if (!EC_Board_Get_ConfigA(block)) return false;
    std::fill(block.begin() + kFlagFirst, block.end(), flag);
    driver::pause_ms(1);
    return EC_Board_Set_ConfigA(block);
}

std::optional<bool> lock_state() {
    driver::pause_ms(1);
    ConfigBlock block{};
    if (!EC_Board_Get_ConfigA(block)) return std::nullopt;
    return block[kFlagFirst] == kLocked;
}

}  // namespace boardlib::storage
