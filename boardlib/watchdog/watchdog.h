#pragma once
// The staged watchdog: programming its stages, reading them back, start, stop and trigger.
// Each operation returns true on success; controller access follows dynamic_table.

#include <array>
#include <cstdint>

namespace boardlib::watchdog {

inline constexpr std::uint8_t WDOG_CMD_START = 0x28;
inline constexpr std::uint8_t WDOG_CMD_STOP = 0x29;
inline constexpr std::uint8_t WDOG_CMD_TRIGGER = 0x2A;

struct Stage {
    std::uint32_t dwTimeout = 0;  // milliseconds
    std::uint32_t dwType = 0;
};
using Stages = std::array<Stage, 3>;

bool EC_WDOG_SetState(std::uint8_t command);
// Clears every register, then programs them by the stages' types: the delay register takes
// stage 0's time, the event registers stage 1's, the reset register stage 2's. An interrupt
// stage registers the interrupt event; when the driver refuses it and the stage has a time,
// the programming fails there. It succeeds only once every register reads back as programmed.
bool EC_WDOG_SetConfig(const Stages& stages);
// Reads the delay, the event register of each stage's type and the reset register; the record
// becomes {delay, DLY}, {event, event type}, {reset - event, RST}.
bool EC_WDOG_GetConfig(Stages& stages);

// Stop, program, start.
bool TaviWDogSetConfigStruct(const Stages& stages);

}  // namespace boardlib::watchdog
