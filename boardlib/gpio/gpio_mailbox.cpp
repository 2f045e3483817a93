#include "boardlib/gpio/gpio_mailbox.h"

#include "boardlib/ec/mailbox_engine.h"
#include "boardlib/ec/mailbox_requests.h"

namespace boardlib::gpio {

bool TaviEC_GPIO_Read_By_Mailbox(std::uint8_t device_id, std::uint8_t& byte) {
    return ec::read_byte_request(ec::MBOX_CMD_PIN_STATE_READ, device_id, byte);
}

bool TaviEC_GPIO_Write_By_Mailbox(std::uint8_t byte, std::uint8_t device_id) {
    return ec::write_byte_request(ec::MBOX_CMD_PIN_STATE_WRITE, device_id, byte);
}

bool TaviEC_GPIO_GetDirection_By_Mailbox(std::uint8_t device_id, std::uint8_t& byte) {
    return ec::ECLib_read_gpio_setting(device_id, byte);
}

bool TaviEC_GPIO_SetDirection_By_Mailbox(std::uint8_t byte, std::uint8_t device_id) {
    return ec::ECLib_write_gpio_setting(device_id, byte);
}

}  // namespace boardlib::gpio
