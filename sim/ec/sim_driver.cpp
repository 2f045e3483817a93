/*
 * Plays the kernel driver in front of a simulated Controller, taking control codes with a buffer
 * as the real device would. Requests with buffer layouts of their own are dealt with first; the
 * rest share one fixed record, which is copied in, carried out as a port, memory or controller
 * access, and copied back. The controller is shared and holds the state, while this object lives
 * as long as one open device.
 */
#include "sim/ec/sim_driver.h"

#include <fcntl.h>

#include <algorithm>
#include <cstring>

namespace sim::ec {

namespace drv = boardlib::driver;

SimDriver::SimDriver(std::shared_ptr<Controller> controller) : controller_(std::move(controller)) {
    controller_->device_opened();
}

SimDriver::~SimDriver() {
    // Detached while this object still counts as an open device; the pointer is the key
    // register_event() attached the descriptor under.
    controller_->detach_interrupt_event(this);
    controller_->device_closed();
}

bool SimDriver::interrupt_number(std::uint32_t& irq) {
    const auto found = controller_->config().irq;
    if (!found) return false;
    irq = *found;
    return true;
}

bool SimDriver::register_event(const void* buffer, std::uint32_t in_size) {
    if (in_size < sizeof(std::int32_t) || controller_->config().event_refused) return false;
    std::int32_t event_fd = -1;
    // Copied out bytewise, as the caller's buffer need not be aligned for an int.
    std::memcpy(&event_fd, buffer, sizeof event_fd);
    // The driver keeps a reference of its own, as a kernel driver keeps the eventfd's context.
    const int held = ::fcntl(event_fd, F_DUPFD_CLOEXEC, 0);
    if (held < 0) return false;
    controller_->attach_interrupt_event(this, held);
    return true;
}

void SimDriver::pause_ms(std::uint32_t ms) {
    // Waiting is handed to the controller as a span of time; nothing sleeps here.
    controller_->advance(ms);
}

bool SimDriver::version(std::array<std::uint32_t, 4>& parts) {
    const auto version = controller_->config().driver_version;
    if (!version) return false;
    parts = *version;
    return true;
}

bool SimDriver::control(std::uint32_t code, void* buffer, std::uint32_t in_size,
                        std::uint32_t out_size) {
    if (buffer == nullptr) return false;
    if (code == drv::IOCTL_PLATFORM_TEXT) {
        const auto config = controller_->config();
        if (out_size < drv::PLATFORM_TEXT_SIZE || config.platform_fails) return false;
        // The driver fills its 50 bytes: the text, then zeros (none when the text is 50 long).
        std::memset(buffer, 0, drv::PLATFORM_TEXT_SIZE);
        std::memcpy(buffer, config.platform_text.data(),
                    std::min(config.platform_text.size(), drv::PLATFORM_TEXT_SIZE));
        return true;
    }
    // Must come before the record size check, since this request carries only a four-byte
    // descriptor and would fail it.
    if (code == drv::IOCTL_REGISTER_EVENT) return register_event(buffer, in_size);
    // False does not end the request: the code goes on to exchange(), which refuses what it does
    // not know.
    if (controller_->chipset_smbus(code, buffer, in_size, out_size)) return true;
    if (in_size < sizeof(drv::DriverExchange) || out_size < sizeof(drv::DriverExchange)) {
        return false;
    }
    drv::DriverExchange record{};
    std::memcpy(&record, buffer, sizeof record);
    const bool done = exchange(code, record);
    // Copied back after a failure too; exchange() sets io_result only on success, so the caller
    // then gets its own values back.
    std::memcpy(buffer, &record, sizeof record);
    return done;
}

bool SimDriver::exchange(std::uint32_t code, drv::DriverExchange& record) {
    auto& ec = *controller_;
    // Ports use the low 16 bits of the address, while the physical-memory requests below pass on
    // all of it.
    const auto port = static_cast<std::uint16_t>(record.io_address & 0xFFFF);
    switch (code) {
        case drv::IOCTL_READ_PORT_BYTE:
            record.io_result = ec.read_port(port, 1);
            return true;
        case drv::IOCTL_WRITE_PORT_BYTE:
            ec.write_port(port, record.io_value, 1);
            return true;
        case drv::IOCTL_READ_PORT_DWORD:
            record.io_result = ec.read_port(port, 4);
            return true;
        case drv::IOCTL_WRITE_PORT_DWORD:
            ec.write_port(port, record.io_value, 4);
            return true;
        case drv::IOCTL_READ_PHYS_DWORD:
            if (ec.memory_requests_fail()) return false;
            record.io_result = ec.read_memory(record.io_address);
            return true;
        case drv::IOCTL_WRITE_PHYS_DWORD:
            if (ec.memory_requests_fail()) return false;
            ec.write_memory(record.io_address, record.io_value);
            return true;
        case drv::IOCTL_EC_READ_DATA: {
            // A separate variable keeps io_result untouched when no data byte comes.
            std::uint32_t value = 0;
            if (!ec.driver_read_data(value)) return false;
            record.io_result = value;
            return true;
        }
        case drv::IOCTL_EC_WRITE:
            return ec.driver_write(port, static_cast<std::uint8_t>(record.io_value & 0xFF));
        default:
            return false;  // SMBus and other requests: no such device here
    }
}

}  // namespace sim::ec
