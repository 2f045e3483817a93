#pragma once
// SMBus transfers on the controller's channels through the mailbox (status 0x80 = success),
// the controller's 256-byte buffer RAM and the channel clock.

#include <array>
#include <cstdint>

#include "boardlib/ec/mailbox_engine.h"

namespace boardlib::ec {

#pragma pack(push, 1)
struct mbox_smbus_request {
    std::uint8_t sm_protocol = 0;  // protocol in bits 6-0; the whole byte goes to register 0
    std::uint8_t sm_channel = 0;   // controller device id of the channel
    std::array<std::uint8_t, 9> sm_spare{};
    std::uint8_t sm_slave = 0;
    std::uint8_t sm_command = 0;
    std::uint8_t sm_read_length = 0;
    std::uint8_t sm_write_length = 0;
    std::array<std::uint8_t, 41> sm_data{};
    std::array<std::uint8_t, 256> sm_block{};
};
#pragma pack(pop)

inline constexpr std::uint8_t SMBUS_OK = 0x80;
inline constexpr std::uint8_t EEPROM_CHANNEL = 0x2B;
inline constexpr std::uint8_t EEPROM_SLAVE = 0xA2;
inline constexpr std::uint8_t MBOX_CMD_BUFFER_RAM_PREPARE = 0xC0;
inline constexpr std::uint8_t MBOX_CMD_BUFFER_RAM_PAGE = 0xC1;

// One transfer; true when every register of it was reached and the controller reported 0x80:
// a byte written or read that a register access lost (the long read's buffer-RAM pages
// included) fails the transfer. A read-block transfer (protocol 11)
// takes at most 32 bytes, and no more than a non-zero sm_read_length asks for; sm_read_length
// then holds the count taken.
bool ECLib_mbox_smbus(mbox_smbus_request& request);
bool ECLib_init_bufferram();
// Reads `count` bytes (0 reads nothing and fails; above 256 reads 256) of the buffer RAM; false
// when a page's request fails or any of its bytes cannot be read.
bool ECLib_read_bufferran(unsigned count, std::uint8_t* destination);
// The channel clock: command 0x34 (get) or 0x35 (set) with the channel in rq_parameter; the
// clock code in rq_data[0], and rq_data[1] when that is 0. Status 1 is success.
inline constexpr std::uint8_t MBOX_CMD_SMB_FREQ_GET = 0x34;
inline constexpr std::uint8_t MBOX_CMD_SMB_FREQ_SET = 0x35;
bool ECLib_get_smb_freq(mbox_request& request);
bool ECLib_set_smb_freq(mbox_request& request);

}  // namespace boardlib::ec
