/*
 * Programs the three watchdog stages (delay, event, reset) into registers, reads them back, and
 * issues start, stop and trigger either as mailbox requests or as a byte on the EC command port. A
 * full configuration runs stop, program, start, and the first failure ends the chain. Register
 * words count steps of 100 ms while stage records hold milliseconds. The event type in
 * watchdog_state() is shared with the exports: a successful read-back may replace it.
 */
#include "boardlib/watchdog/watchdog.h"

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/driver/driver_contract.h"
#include "boardlib/ec/mailbox_family_requests.h"
#include "boardlib/watchdog/interrupt_event.h"
#include "boardlib/watchdog/stage_registers.h"
#include "boardlib/watchdog/watchdog_state.h"

namespace boardlib::watchdog {

namespace {

bool by_mailbox() {
    return core::state().dynamic_table == 1;
}

// Both interrupt codes use the same register, and a read reports either of them as WDOG_EVENT_IRQ.
bool interrupt_type(std::uint32_t type) {
    return type == WDOG_EVENT_IRQ || type == WDOG_EVENT_IRQ_TOO;
}

// The event register of an event type; false for the types that have none.
bool event_register_of(std::uint32_t type, StageRegister& reg) {
    if (interrupt_type(type)) {
        reg = StageRegister::Interrupt;
    } else if (type == WDOG_EVENT_SCI) {
        reg = StageRegister::Sci;
    } else if (type == WDOG_EVENT_BTN) {
        reg = StageRegister::Button;
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool EC_WDOG_SetState(std::uint8_t command) {
    // The port path sends whatever byte it is given; only the mailbox path rejects commands other
    // than the three known ones.
    if (!by_mailbox()) return driver::ECLib_WriteToEC(driver::EC_COMMAND_PORT, command);
    using ec::WDT_SELECTOR_CONTROLLER;
    switch (command) {
        case WDOG_CMD_START:
            return ec::ECLib_mbox_wdt_start(WDT_SELECTOR_CONTROLLER);
        case WDOG_CMD_STOP:
            return ec::ECLib_mbox_wdt_stop(WDT_SELECTOR_CONTROLLER);
        case WDOG_CMD_TRIGGER:
            return ec::ECLib_mbox_wdt_trigger(WDT_SELECTOR_CONTROLLER);
        default:
            return false;
    }
}

bool EC_WDOG_SetConfig(const Stages& stages) {
    StageRegisters registers;
    // Clearing comes first because the loop skips stages without a time: their registers must not
    // keep an earlier setting.
    if (!registers.clear() || !registers.load()) return false;
    const std::uint16_t delay = stage_word(stages[0].dwTimeout);
    const std::uint16_t event = stage_word(stages[1].dwTimeout);
    const std::uint16_t reset = stage_word(stages[2].dwTimeout);
    for (const Stage& stage : stages) {
        bool written = true;
        StageRegister event_register{};
        if (stage.dwType > WDOG_EVENT_IRQ_TOO) return false;
        if (stage.dwType == WDOG_EVENT_DLY) {
            if (delay != 0) written = registers.write(StageRegister::Delay, delay);
        } else if (stage.dwType == WDOG_EVENT_RST) {
            // The reset time includes the event time, so equality means that no separate reset was
            // asked for: event 2000 and reset 0 arrive here as 2000 and 2000, and the register
            // stays cleared.
            if (reset != 0 && reset != event)
                written = registers.write(StageRegister::Reset, reset);
        } else if (event_register_of(stage.dwType, event_register)) {
            // An interrupt stage needs its event registered with the driver first. When the
            // driver refuses it the programming fails (and the watchdog is not started): a
            // watchdog whose interrupt would reach nobody is not the one the caller asked for.
            const bool event_ready = !interrupt_type(stage.dwType) || CreateInterruptEvent();
            if (event != 0) written = event_ready && registers.write(event_register, event);
        }
        if (!written) return false;
    }
    return registers.read_as_written();
}

bool EC_WDOG_GetConfig(Stages& stages) {
    StageRegisters registers;
    std::uint16_t delay_word = 0, reset_word = 0;
    if (!registers.load() || !registers.read_loaded(StageRegister::Delay, delay_word) ||
        !registers.read_loaded(StageRegister::Reset, reset_word)) {
        return false;
    }
    auto& kept_type = watchdog_state().wdog_event_type;
    std::uint32_t event = 0;
    // Starts from the stored type, which therefore survives when no event register turns out to be
    // programmed.
    std::uint32_t type = kept_type;
    for (const Stage& stage : stages) {
        if (stage.dwType > WDOG_EVENT_IRQ_TOO) return false;
        StageRegister event_register{};
        // With an event stage of type WDOG_EVENT_RST no event register is read; event stays 0 and
        // the whole reset time is reported as the reset timeout.
        if (!event_register_of(stage.dwType, event_register)) continue;
        std::uint16_t word = 0;
        if (!registers.read(event_register, word)) return false;
        event = std::uint32_t{word} * 100;
        if (word != STAGE_NOT_PROGRAMMED) {
            type = interrupt_type(stage.dwType) ? WDOG_EVENT_IRQ : stage.dwType;
        }
    }
    // Stored only after every read has succeeded, so a failed read leaves the previous type in
    // place.
    kept_type = type;
    // The reset register counts the event time too: words 20 and 50 give an event of 2000 ms and a
    // reset of 3000 ms.
    const std::uint32_t reset = std::uint32_t{reset_word} * 100;
    stages[0] = {std::uint32_t{delay_word} * 100, WDOG_EVENT_DLY};
    stages[1] = {event, type};
    // A reset register below the event register (not one that this library programmed) does
    // not wrap around to a huge time.
    stages[2] = {reset >= event ? reset - event : 0, WDOG_EVENT_RST};
    return true;
}

bool TaviWDogSetConfigStruct(const Stages& stages) {
    // The short-circuit order matters: registers are programmed only after a successful stop, and
    // a failed programming sends no start.
    return EC_WDOG_SetState(WDOG_CMD_STOP) && EC_WDOG_SetConfig(stages) &&
           EC_WDOG_SetState(WDOG_CMD_START);
}

}  // namespace boardlib::watchdog
