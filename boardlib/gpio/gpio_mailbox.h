#pragma once
// GPIO through mailbox requests, addressed by device id (0 = the whole bank).

#include <cstdint>

namespace boardlib::gpio {

bool TaviEC_GPIO_Read_By_Mailbox(std::uint8_t device_id, std::uint8_t& byte);
bool TaviEC_GPIO_Write_By_Mailbox(std::uint8_t byte, std::uint8_t device_id);
bool TaviEC_GPIO_GetDirection_By_Mailbox(std::uint8_t device_id, std::uint8_t& byte);
bool TaviEC_GPIO_SetDirection_By_Mailbox(std::uint8_t byte, std::uint8_t device_id);

}  // namespace boardlib::gpio
