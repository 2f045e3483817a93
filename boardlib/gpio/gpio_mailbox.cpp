#include "boardlib/gpio/gpio_mailbox.h"

#include "boardlib/ec/mailbox_engine.h"
#include "boardlib/ec/mailbox_requests.h"

namespace boardlib::gpio {

bool TaviEC_GPIO_Read_By_Mailbox(std::uint8_t device_id, std::uint8_t& byte) {
    auto rq = ec::make_request(ec::MBOX_CMD_PIN_STATE_READ, device_id);
    rq.rq_read_count = 1;
    if (ec::ECLib_mbox_read(rq) != 1) return false;
    byte = rq.rq_data[0];
    return true;
}

bool TaviEC_GPIO_Write_By_Mailbox(std::uint8_t byte, std::uint8_t device_id) {
    auto rq = ec::make_request(ec::MBOX_CMD_PIN_STATE_WRITE, device_id);
    rq.rq_write_count = 1;
    rq.rq_data[0] = byte;
    return ec::ECLib_mbox_write(rq) == 1;
}

bool TaviEC_GPIO_GetDirection_By_Mailbox(std::uint8_t device_id, std::uint8_t& byte) {
    return ec::ECLib_read_gpio_setting(device_id, byte);
}

bool TaviEC_GPIO_SetDirection_By_Mailbox(std::uint8_t byte, std::uint8_t device_id) {
    return ec::ECLib_write_gpio_setting(device_id, byte);
}

}  // namespace boardlib::gpio
