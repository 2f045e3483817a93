// The controller's mailbox: 48 registers; writing a command to register 0 starts a request,
// which ends (register 0 back to 0, status in register 1) once the controller's latency has
// passed on its clock.

#include <algorithm>

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

constexpr std::uint8_t kOk = 1;
constexpr std::uint8_t kRefused = 0xFE;
constexpr std::uint8_t kSmbusNoDevice = 0x10;
constexpr std::uint8_t kData = 3;
constexpr std::uint8_t kLength = 47;

}  // namespace

GpioPin* Controller::gpio_by_device_id(std::uint8_t device_id) {
    for (const auto& item : items_) {
        if (item.device_id == device_id && device_id >= 0x10 && device_id <= 0x17) {
            return gpio_by_hardware_pin(item.pin);
        }
    }
    return nullptr;
}

void Controller::write_mailbox_register(std::uint8_t offset, std::uint8_t value) {
    if (offset >= mailbox_.size()) return;
    settle_mailbox();
    mailbox_[offset] = value;
    if (offset == 0 && value != 0) {
        mailbox_busy_ = true;
        mailbox_done_at_ = now_ + config_.latency_ms;
        settle_mailbox();
    }
}

std::uint8_t Controller::read_mailbox_register(std::uint8_t offset) {
    if (offset >= mailbox_.size()) return 0xFF;
    settle_mailbox();
    return mailbox_[offset];
}

void Controller::settle_mailbox() {
    if (!mailbox_busy_ || config_.fault != Fault::None || now_ < mailbox_done_at_) return;
    mailbox_busy_ = false;
    run_mailbox_command(mailbox_[0]);
    mailbox_[0] = 0;
}

void Controller::run_mailbox_command(std::uint8_t command) {
    auto& r = mailbox_;
    const auto handler = mailbox_handlers_.find(command);
    if (handler != mailbox_handlers_.end()) {
        r[1] = handler->second(r);
        return;
    }
    const std::uint8_t parameter = r[2];
    const bool gpio_by_mailbox = config_.kind == 0x18;
    const bool dynamic = config_.dynamic_tables();
    std::uint8_t status = kRefused;
    std::uint8_t extra = 0;
    const unsigned protocol = command & 0x7F;
    // Every mailbox controller carries SMBus transfers; the index-port kind only with the
    // mailbox firmware (its board EEPROM).
    const bool smbus = protocol >= 1 && protocol <= 15 && (dynamic || gpio_by_mailbox);
    if (refused_commands_.count(command) != 0) {
        r[1] = smbus ? kSmbusNoDevice : kRefused;
        return;
    }
    if (smbus) {
        r[1] = run_smbus(command);
        return;
    }
    if (run_clock_command(command)) return;
    switch (command) {
        case 0x11:  // levels: bank (device 0) or one pin; readings of the other devices
            if (const Item* output = pwm_device(parameter)) {
                r[kData] = pwm_duty_[output->pin];
                status = kOk;
                break;
            }
            if (answer_reading(parameter)) {
                status = kOk;
                break;
            }
            [[fallthrough]];
        case 0x30:  // settings: bank direction mask (1 = input) or one pin's setting byte
            if (!gpio_by_mailbox) break;
            if (parameter == 0) {
                std::uint8_t bits = 0;
                for (unsigned n = 0; n < 8; ++n) {
                    const auto* pin = gpio_by_device_id(static_cast<std::uint8_t>(0x10 + n));
                    if (pin == nullptr) continue;
                    const bool set =
                        command == 0x11 ? pin->level == 1 : (pin->setting & 0xC0) == 0x80;
                    if (set) bits |= static_cast<std::uint8_t>(1u << n);
                }
                r[kData] = bits;
                status = kOk;
            } else if (auto* pin = gpio_by_device_id(parameter)) {
                r[kData] = command == 0x11 ? pin->level : pin->setting;
                status = kOk;
            }
            break;
        case 0x12:
            if (const Item* output = pwm_device(parameter)) {
                pwm_duty_[output->pin] = r[kData];
                status = kOk;
                break;
            }
            [[fallthrough]];
        case 0x31:
            if (!gpio_by_mailbox) break;
            if (parameter == 0) {
                for (unsigned n = 0; n < 8; ++n) {
                    auto* pin = gpio_by_device_id(static_cast<std::uint8_t>(0x10 + n));
                    if (pin == nullptr) continue;
                    const bool bit = (r[kData] >> n) & 1;
                    if (command == 0x12) {
                        pin->level = bit ? 1 : 0;
                    } else {
                        pin->setting =
                            static_cast<std::uint8_t>((pin->setting & 0x3F) | (bit ? 0x80 : 0x40));
                    }
                }
                status = kOk;
            } else if (auto* pin = gpio_by_device_id(parameter)) {
                if (command == 0x12) {
                    pin->level = r[kData] & 1;
                } else if ((r[kData] & 0xC0) == 0x80 || (r[kData] & 0xC0) == 0x40) {
                    pin->setting = r[kData];
                }
                status = kOk;
            }
            break;
        case 0x1E:
        case 0x1F: {
            if (!dynamic) break;
            std::array<std::uint8_t, 256>* bank = parameter == 1   ? &acpi_
                                                  : parameter == 2 ? &hw_
                                                  : parameter == 3 ? &extend_
                                                                   : nullptr;
            if (bank == nullptr) break;
            if (bank == &hw_) {
                if (command == 0x1E) {
                    r[kData + 1] = read_hw(r[kData]);
                } else {
                    write_hw(r[kData], r[kData + 1]);
                }
            } else if (command == 0x1E) {
                r[kData + 1] = (*bank)[r[kData]];
            } else {
                (*bank)[r[kData]] = r[kData + 1];
            }
            extra = 1;
            status = kOk;
            break;
        }
        case 0x20:
            if (!dynamic || parameter > 2) break;
            for (std::size_t i = 0; i < 32; ++i) {
                std::uint8_t value = 0xFF;
                if (i < items_.size()) {
                    value = parameter == 0   ? items_[i].device_id
                            : parameter == 1 ? items_[i].pin
                                             : items_[i].polarity;
                }
                r[kData + i] = value;
            }
            extra = 32;
            status = kOk;
            break;
        case 0x21:
            if (!dynamic) break;
            if (parameter == 0) {
                r[kData] = config_.refuse_commit ? 0x02 : 0x03;
                status = kOk;
            } else if (parameter == 3) {
                if (!config_.refuse_commit) {
                    record_commit(r[kData]);
                    status = kOk;
                }
            } else if (parameter == 4) {
                std::copy(config_block_.begin(), config_block_.end(), r.begin() + kData + 1);
                extra = 16;
                status = kOk;
            } else if (parameter == 5) {
                std::copy_n(r.begin() + kData + 1, 8, config_block_.begin() + 8);
                status = kOk;
            }
            break;
        case 0x42:  // thermal-zone record: two bytes, then the length register's run
            if (!dynamic || parameter > 3) break;
            answer_thermal_zone(parameter);
            r[1] = kOk;
            return;
        case 0x28:
            if (!dynamic || parameter < 1 || parameter > 5) break;
            run_watchdog(parameter);
            return;
        case 0x32:
        case 0x33:
        case 0x36:
        case 0x37:
        case 0x40:
        case 0x41:
        case 0x43:
        case 0x44:
        case 0x45:
            if (!dynamic) break;
            run_fan_command(command, parameter);
            return;
        case 0xC0:
            buffer_ram_.fill(0);
            status = kOk;
            break;
        case 0xC1:
            if (parameter >= 8) break;
            std::copy_n(buffer_ram_.begin() + parameter * 32, 32, r.begin() + kData);
            status = kOk;
            break;
        default:
            break;
    }
    r[1] = status;
    r[kLength] = extra;
}

}  // namespace sim::ec
