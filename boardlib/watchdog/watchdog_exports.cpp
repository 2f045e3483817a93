// The EAPI watchdog exports and the interrupt callbacks.

#include "boardlib/api/kelvra.h"
#include "boardlib/core/export_frame.h"
#include "boardlib/watchdog/watchdog.h"
#include "boardlib/watchdog/watchdog_state.h"

using namespace boardlib::core;
using namespace boardlib::watchdog;

namespace {

// Zero passes because it means that the stage is not used: 0 and 1000 are accepted, 999 is not.
bool below_minimum(uint32_t milliseconds) {
    return milliseconds != 0 && milliseconds < WDOG_MIN_TIME_MS;
}

uint32_t status_of(bool done) {
    return done ? EAPI_STATUS_SUCCESS : EAPI_STATUS_ERROR;
}

}  // namespace

extern "C" uint32_t EApiWDogGetCap(uint32_t* max_delay, uint32_t* max_event_timeout,
                                   uint32_t* max_reset_timeout) {
    return run_export([&]() -> uint32_t {
        // All three pointers are required here, unlike in EApiWDogGetConfig, and nothing is
        // written when one is null.
        if (max_delay == nullptr || max_event_timeout == nullptr || max_reset_timeout == nullptr) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        *max_delay = WDOG_MAX_TIME_MS;
        *max_event_timeout = WDOG_MAX_TIME_MS;
        *max_reset_timeout = WDOG_MAX_TIME_MS;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t EApiWDogStart(uint32_t delay, uint32_t event_timeout, uint32_t reset_timeout) {
    return run_export([&]() -> uint32_t {
        // The minimum is tested before the maximum, so a call with one time too short and another
        // too long reports unsupported.
        if (below_minimum(delay) || below_minimum(event_timeout) || below_minimum(reset_timeout)) {
            return EAPI_STATUS_UNSUPPORTED;
        }
        // A stage register holds at most 65534 steps of 100 ms; the reset register holds the
        // event and reset timeouts together. More would wrap around to a much shorter time.
        if (delay > WDOG_MAX_TIME_MS || event_timeout > WDOG_MAX_TIME_MS ||
            reset_timeout > WDOG_MAX_TIME_MS || event_timeout + reset_timeout > WDOG_MAX_TIME_MS) {
            // The sum is formed only after each term has passed its own limit, so it is at most
            // 13,106,800 and cannot wrap in 32 bits.
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        // Delay 1000, event 2000 and reset 3000 become stages of 1000, 2000 and 5000 ms. While the
        // stored type is still the initial WDOG_EVENT_RST, the middle stage has no event register
        // and only the combined reset time takes effect.
        const Stages stages{{{delay, WDOG_EVENT_DLY},
                             {event_timeout, watchdog_state().wdog_event_type},
                             {event_timeout + reset_timeout, WDOG_EVENT_RST}}};
        return status_of(TaviWDogSetConfigStruct(stages));
    });
}

extern "C" uint32_t EApiWDogTrigger(void) {
    return run_export([]() { return status_of(EC_WDOG_SetState(WDOG_CMD_TRIGGER)); });
}

extern "C" uint32_t EApiWDogStop(void) {
    return run_export([]() { return status_of(EC_WDOG_SetState(WDOG_CMD_STOP)); });
}

extern "C" uint32_t EApiWDogSetEventType(uint32_t type) {
    return run_export([&]() -> uint32_t {
        if (type > WDOG_EVENT_IRQ_TOO) return EAPI_STATUS_INVALID_PARAMETER;
        // Only stored here: the hardware is untouched until the next EApiWDogStart. Types without
        // an event register, such as WDOG_EVENT_RST, are accepted as well.
        watchdog_state().wdog_event_type = type;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t EApiWDogGetConfig(uint32_t* delay, uint32_t* event_timeout,
                                      uint32_t* reset_timeout, uint32_t* event_type) {
    return run_export([&]() -> uint32_t {
        // A caller may pass null for values it does not want, but at least one pointer must be
        // given.
        if (delay == nullptr && event_timeout == nullptr && reset_timeout == nullptr &&
            event_type == nullptr) {
            return EAPI_STATUS_INVALID_PARAMETER;
        }
        // The event register read is the one of the event type in use.
        Stages stages{
            {{0, WDOG_EVENT_DLY}, {0, watchdog_state().wdog_event_type}, {0, WDOG_EVENT_RST}}};
        // The outputs are written only after the whole read succeeded, so on an error they keep
        // their old contents.
        if (!EC_WDOG_GetConfig(stages)) return EAPI_STATUS_ERROR;
        if (delay != nullptr) *delay = stages[0].dwTimeout;
        if (event_timeout != nullptr) *event_timeout = stages[1].dwTimeout;
        if (reset_timeout != nullptr) *reset_timeout = stages[2].dwTimeout;
        // A type set as WDOG_EVENT_IRQ_TOO comes back as WDOG_EVENT_IRQ once its register is
        // programmed.
        if (event_type != nullptr) *event_type = stages[1].dwType;
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" void SetCallback(KelvraEventCallback callback) {
    run_export([&]() -> uint32_t {
        // Null is ignored, so a callback once set can be replaced but not removed. The function
        // returns nothing, so the caller is not told.
        if (callback != nullptr) watchdog_state().event_callback.store(callback);
        return EAPI_STATUS_SUCCESS;
    });
}

extern "C" uint32_t SetCallbackEx(void* value) {
    return run_export([&]() -> uint32_t {
        // Null leaves the earlier value in place, as in SetCallback, but is reported.
        if (value == nullptr) return EAPI_STATUS_INVALID_PARAMETER;
        watchdog_state().event_callback_ex.store(value);
        return EAPI_STATUS_SUCCESS;
    });
}
