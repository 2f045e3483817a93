#pragma once
// The watchdog's stage registers in the controller: 16-bit words, 0xFFFF = not programmed. In
// index-port mode they are HW-RAM byte pairs (high byte first); in mailbox mode they are values
// of the 12-byte watchdog configuration, sent and read whole.

#include <cstdint>

#include "boardlib/ec/mailbox_family_requests.h"

namespace boardlib::watchdog {

enum class StageRegister { Delay, Button, Interrupt, Reset, Sci };

inline constexpr std::uint16_t STAGE_NOT_PROGRAMMED = 0xFFFF;

// A stage word: whole 100 ms steps with bit 0 cleared, so every time is a multiple of 200 ms.
constexpr std::uint16_t stage_word(std::uint32_t milliseconds) {
    return static_cast<std::uint16_t>((milliseconds / 100) & 0xFFFEu);
}

class StageRegisters {
  public:
    // Sets every register to "not programmed".
    bool clear();
    // Mailbox mode: reads the configuration that the writes below change. Index-port mode: true.
    bool load();
    bool write(StageRegister reg, std::uint16_t word);
    // Mailbox mode reads the configuration afresh for every register.
    bool read(StageRegister reg, std::uint16_t& word);
    // Mailbox mode takes the register from the configuration loaded last.
    bool read_loaded(StageRegister reg, std::uint16_t& word);
    // Every register reads as the clear and the writes since left it: a write the controller
    // took without carrying it out shows only here.
    bool read_as_written();

  private:
    ec::WatchdogValues config_{};
    ec::WatchdogValues written_{};  // as the clear and the writes since mean them
};

}  // namespace boardlib::watchdog
