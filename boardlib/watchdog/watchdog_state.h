#pragma once
// The watchdog family's state: the event type of the event stage and the caller's callbacks.
// The event type is used under the export mutex only; the callbacks are also read by the event
// thread, so they are atomic.

#include <atomic>
#include <cstdint>

namespace boardlib::watchdog {

inline constexpr std::uint32_t WDOG_EVENT_DLY = 0;
inline constexpr std::uint32_t WDOG_EVENT_IRQ = 1;
inline constexpr std::uint32_t WDOG_EVENT_SCI = 2;
inline constexpr std::uint32_t WDOG_EVENT_BTN = 3;
inline constexpr std::uint32_t WDOG_EVENT_RST = 4;
inline constexpr std::uint32_t WDOG_EVENT_IRQ_TOO = 5;  // taken exactly as WDOG_EVENT_IRQ

// 65534 steps of 100 ms: the most a stage register holds.
inline constexpr std::uint32_t WDOG_MAX_TIME_MS = 6'553'400;
inline constexpr std::uint32_t WDOG_MIN_TIME_MS = 1000;

using EventCallback = void (*)();

struct WatchdogState {
    std::uint32_t wdog_event_type = WDOG_EVENT_RST;
    std::atomic<EventCallback> event_callback{nullptr};
    std::atomic<void*> event_callback_ex{nullptr};
};

WatchdogState& watchdog_state();

}  // namespace boardlib::watchdog
