/*
 * Runs the steps of a register-block transfer over index commands and HW RAM. A caller selects the
 * pin, fills the registers through write_register and then calls run_protocol, which starts the
 * transfer and waits for its end. The outcome separates an absent channel or device, after which
 * another channel may be tried, from a failure, after which it may not.
 */
#include "boardlib/ec_smbus/register_block.h"

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/ec/index_port.h"
#include "boardlib/ec/ram_spaces.h"

namespace boardlib::ec_smbus {

namespace {

// Command, pin, one answer: Done when the answer is the pin itself, NotThere when another one
// came.
BlockOutcome echoed(std::uint8_t command, std::uint8_t pin) {
    std::uint8_t answer = 0xFF;
    if (!ec::ECLib_Write_Byte(command, pin) || !ec::read_answer(answer)) {
        return BlockOutcome::Failed;
    }
    // 0xFF never counts as an echo, even when the pin itself is 0xFF.
    return answer != 0xFF && answer == pin ? BlockOutcome::Done : BlockOutcome::NotThere;
}

}  // namespace

std::optional<std::uint8_t> channel_pin(std::uint8_t channel) {
    return core::pin_of_device(channel);
}

BlockOutcome select_channel(std::uint8_t pin) {
    return echoed(CMD_CHANNEL_SELECT, pin);
}

bool EC_I2CSelectorHWPinNumber(std::uint8_t pin) {
    return select_channel(pin) == BlockOutcome::Done;
}

bool EC_I2CEnableDisable(std::uint8_t command, std::uint8_t pin) {
    return echoed(command, pin) == BlockOutcome::Done;
}

bool write_register(std::uint8_t reg, std::uint8_t value) {
    std::uint8_t held = 0;
    return ec::write_hw_ram(reg, value) && ec::read_hw_ram(reg, held) && held == value;
}

bool read_register(std::uint8_t reg, std::uint8_t& value) {
    return ec::read_hw_ram(reg, value);
}

bool EC_I2CCheckProtocolFinish() {
    // A pause follows each non-zero read, the last included, so a transfer that never ends costs
    // 11 pauses before the false.
    constexpr int kReads = 11;
    for (int read = 0; read < kReads; ++read) {
        std::uint8_t protocol = 0;
        if (!read_register(REG_PROTOCOL, protocol)) return false;
        if (protocol == 0) return true;
        driver::pause_ms(1);
    }
    return false;
}

BlockOutcome run_protocol(std::uint8_t protocol) {
    // The protocol register is not read back: reading it is how the controller reports progress.
    std::uint8_t status = 0;
    // The chain stops at the first failure, so the protocol is not started over a status that
    // could not be cleared.
    if (!write_register(REG_STATUS, 0) || !ec::write_hw_ram(REG_PROTOCOL, protocol) ||
        !EC_I2CCheckProtocolFinish() || !read_register(REG_STATUS, status)) {
        return BlockOutcome::Failed;
    }
    switch (status) {
        case STATUS_DONE:
            return BlockOutcome::Done;
        case STATUS_NO_DEVICE:
        case STATUS_NOT_SELECTED:
            return BlockOutcome::NotThere;
        default:
            return BlockOutcome::Failed;
    }
}

bool start_and_complete(std::uint8_t protocol) {
    return run_protocol(protocol) == BlockOutcome::Done;
}

}  // namespace boardlib::ec_smbus
