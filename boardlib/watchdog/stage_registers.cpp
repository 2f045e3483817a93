/*
 * Keeps the watchdog's six stage words in step with the controller, by mailbox or as HW-RAM byte
 * pairs. In mailbox mode the configuration travels whole, so config_ holds the copy that write
 * changes and sends; clear or load must fill it first. written_ records in both modes what the
 * registers should hold, and read_as_written compares the controller with it. That comparison
 * needs an earlier clear on the same object, because load does not fill written_.
 */
#include "boardlib/watchdog/stage_registers.h"

#include "boardlib/core/library_state.h"
#include "boardlib/ec/ram_spaces.h"

namespace boardlib::watchdog {

namespace {

constexpr std::uint8_t FIRST_REGISTER_BYTE = 0x58;
constexpr std::uint8_t REGISTER_BYTES = 12;

bool by_mailbox() {
    return core::state().dynamic_table == 1;
}

// Position of the register among the six values (HW-RAM 0x58 + 2 x position, high byte first).
std::size_t position_of(StageRegister reg) {
    switch (reg) {
        case StageRegister::Delay:
            return 0;
        case StageRegister::Button:
            return 1;
        case StageRegister::Interrupt:
            return 2;
        case StageRegister::Reset:
            return 3;
        case StageRegister::Sci:
            return 5;
    }
    // No StageRegister names position 4, yet clear and read_as_written cover it with the rest.
    return 4;
}

std::uint8_t high_byte_address(std::size_t position) {
    // Reset, at position 3, has its high byte at 0x58 + 6 = 0x5E and its low byte at 0x5F.
    return static_cast<std::uint8_t>(FIRST_REGISTER_BYTE + 2 * position);
}

std::uint8_t high_byte_address(StageRegister reg) {
    return high_byte_address(position_of(reg));
}

// Index-port mode: the word of the HW-RAM pair at `high` (high byte first).
bool read_hw_word(std::uint8_t high, std::uint16_t& word) {
    std::uint8_t high_byte = 0, low_byte = 0;
    if (!ec::read_hw_ram(high, high_byte) ||
        !ec::read_hw_ram(static_cast<std::uint8_t>(high + 1), low_byte)) {
        return false;
    }
    word = static_cast<std::uint16_t>(high_byte << 8 | low_byte);
    return true;
}

}  // namespace

bool StageRegisters::clear() {
    // Recorded before the controller is touched, so after a failed clear read_as_written still
    // compares with the intended state.
    written_.fill(STAGE_NOT_PROGRAMMED);
    if (by_mailbox()) {
        config_.fill(STAGE_NOT_PROGRAMMED);
        std::uint8_t state = 0;
        return ec::ECLib_mbox_wdt_set_config(config_, state);
    }
    // Two 0xFF bytes make one 0xFFFF word. A failing write ends the loop, leaving the earlier
    // bytes already cleared.
    for (std::uint8_t i = 0; i < REGISTER_BYTES; ++i) {
        if (!ec::write_hw_ram(static_cast<std::uint8_t>(FIRST_REGISTER_BYTE + i), 0xFF)) {
            return false;
        }
    }
    return true;
}

bool StageRegisters::load() {
    if (!by_mailbox()) return true;
    std::uint8_t state = 0;
    return ec::ECLib_mbox_wdt_get_config(state, config_);
}

bool StageRegisters::write(StageRegister reg, std::uint16_t word) {
    written_[position_of(reg)] = word;
    if (by_mailbox()) {
        // Only this word changes, but all six are sent; without an earlier load or clear, the
        // others would go out as the zeros config_ starts with.
        config_[position_of(reg)] = word;
        std::uint8_t state = 0;
        return ec::ECLib_mbox_wdt_set_config(config_, state);
    }
    // The low byte (the odd address) first.
    const std::uint8_t high = high_byte_address(reg);
    // For Reset and word 0x0132, 0x5F gets 0x32 and then 0x5E gets 0x01. If the first write fails,
    // the high byte is not touched.
    return ec::write_hw_ram(static_cast<std::uint8_t>(high + 1),
                            static_cast<std::uint8_t>(word & 0xFF)) &&
           ec::write_hw_ram(high, static_cast<std::uint8_t>(word >> 8));
}

bool StageRegisters::read(StageRegister reg, std::uint16_t& word) {
    return load() && read_loaded(reg, word);
}

// In index-port mode there is no loaded copy, so this reads the controller each time.
bool StageRegisters::read_loaded(StageRegister reg, std::uint16_t& word) {
    if (by_mailbox()) {
        word = config_[position_of(reg)];
        return true;
    }
    return read_hw_word(high_byte_address(reg), word);
}

bool StageRegisters::read_as_written() {
    // Read into a local, so the check leaves config_ as later writes expect it.
    ec::WatchdogValues held{};
    if (by_mailbox()) {
        std::uint8_t state = 0;
        if (!ec::ECLib_mbox_wdt_get_config(state, held)) return false;
    } else {
        for (std::size_t i = 0; i < held.size(); ++i) {
            if (!read_hw_word(high_byte_address(i), held[i])) return false;
        }
    }
    return held == written_;
}

}  // namespace boardlib::watchdog
