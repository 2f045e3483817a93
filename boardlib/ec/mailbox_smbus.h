#pragma once
// SMBus transfers on the controller's channels through the mailbox (status 0x80 = success),
// the controller's 256-byte buffer RAM, and the board EEPROM page read built on them.

#include <array>
#include <cstdint>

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

bool ECLib_mbox_smbus(mbox_smbus_request& request);
bool ECLib_init_bufferram();
// Reads `count` bytes (0 reads nothing and fails; above 256 reads 256) of the buffer RAM.
bool ECLib_read_bufferran(unsigned count, std::uint8_t* destination);
// Reads 256 bytes of the board EEPROM from the address's low byte into `destination`.
bool ECLib_EEPROM_ReadPage(std::uint16_t eeprom_address,
                           std::array<std::uint8_t, 256>& destination);

}  // namespace boardlib::ec
