// The controller's watchdog and its interrupt. The stage registers are the twelve bytes of
// HW-RAM 0x58 to 0x63, six 16-bit values high byte first; the mailbox configuration carries the
// same six values (high byte first in its registers). Raising the interrupt signals the events
// that the open devices registered.

#include <sys/eventfd.h>
#include <unistd.h>

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

constexpr std::uint8_t kOk = 1;
constexpr std::uint8_t kData = 3;
constexpr std::uint8_t kLength = 47;
constexpr std::size_t kStageRegisters = 0x58;
constexpr std::size_t kConfigBytes = 12;

}  // namespace

void Controller::run_watchdog(std::uint8_t sub_function) {
    auto& r = mailbox_;
    switch (sub_function) {
        case 1:
            watchdog_.running = true;
            ++watchdog_.starts;
            break;
        case 2:
            watchdog_.running = false;
            ++watchdog_.stops;
            break;
        case 3:
            ++watchdog_.triggers;
            break;
        case 4:  // the state byte, then the registers
            for (std::size_t i = 0; i < kConfigBytes; ++i)
                r[kData + 1 + i] = hw_[kStageRegisters + i];
            break;
        case 5:
            for (std::size_t i = 0; i < kConfigBytes; ++i)
                hw_[kStageRegisters + i] = r[kData + 1 + i];
            break;
        default:
            return;
    }
    r[kData] = watchdog_.running ? 1 : 0;
    r[kLength] = sub_function >= 4 ? kConfigBytes : 0;
    r[1] = kOk;
}

WatchdogActivity Controller::watchdog() const {
    std::lock_guard<std::mutex> lock(guard_);
    return watchdog_;
}

void Controller::attach_interrupt_event(const void* device, int event_fd) {
    std::lock_guard<std::mutex> lock(guard_);
    const auto found = interrupt_events_.find(device);
    if (found != interrupt_events_.end()) ::close(found->second);
    interrupt_events_[device] = event_fd;
}

void Controller::detach_interrupt_event(const void* device) {
    std::lock_guard<std::mutex> lock(guard_);
    const auto found = interrupt_events_.find(device);
    if (found == interrupt_events_.end()) return;
    ::close(found->second);
    interrupt_events_.erase(found);
}

int Controller::raise_interrupt() {
    std::lock_guard<std::mutex> lock(guard_);
    int signalled = 0;
    for (const auto& [device, event_fd] : interrupt_events_) {
        if (::eventfd_write(event_fd, 1) == 0) ++signalled;
    }
    return signalled;
}

int Controller::interrupt_events() const {
    std::lock_guard<std::mutex> lock(guard_);
    return static_cast<int>(interrupt_events_.size());
}

Controller::~Controller() {
    for (const auto& [device, event_fd] : interrupt_events_) ::close(event_fd);
}

}  // namespace sim::ec
