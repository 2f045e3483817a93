// The controller's mailbox: 48 registers; writing a command to register 0 starts a request,
// which ends (register 0 back to 0, status in register 1) once the controller's latency has
// passed on its clock.

#include <algorithm>
#include <array>
#include <optional>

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

// The handlers of the mailbox commands that are no SMBus transfer, one per command (or per group
// of commands that differ in one detail). A handler returns the status for register 1 and the
// count for the length register, or nothing when it has filled the registers itself.
struct MailboxCommands {
    struct Reply {
        std::uint8_t status = kRefused;
        std::uint8_t extra = 0;
    };
    using Result = std::optional<Reply>;
    using Handler = Result (*)(Controller&, std::uint8_t command, std::uint8_t parameter);
    struct Row {
        std::uint8_t command;
        Handler run;
    };
    static constexpr Reply kRefusedReply{kRefused, 0};
    static constexpr Reply kOkReply{kOk, 0};

    static bool gpio_by_mailbox(const Controller& c) { return c.config_.kind == 0x18; }
    static bool dynamic(const Controller& c) { return c.config_.dynamic_tables(); }

    // GPIO bank (device 0) or one pin: levels (0x11) or settings (0x30); in the bank byte a
    // bit is set for a high level, or for an input.
    static Result read_gpio(Controller& c, std::uint8_t command, std::uint8_t parameter) {
        auto& r = c.mailbox_;
        if (!gpio_by_mailbox(c)) return kRefusedReply;
        if (parameter == 0) {
            std::uint8_t bits = 0;
            for (unsigned n = 0; n < 8; ++n) {
                const auto* pin = c.gpio_by_device_id(static_cast<std::uint8_t>(0x10 + n));
                if (pin == nullptr) continue;
                const bool set = command == 0x11 ? pin->level == 1 : (pin->setting & 0xC0) == 0x80;
                if (set) bits |= static_cast<std::uint8_t>(1u << n);
            }
            r[kData] = bits;
            return kOkReply;
        }
        if (auto* pin = c.gpio_by_device_id(parameter)) {
            r[kData] = command == 0x11 ? pin->level : pin->setting;
            return kOkReply;
        }
        return kRefusedReply;
    }
    // Levels: a PWM output's duty, another device's reading, else the GPIO levels.
    static Result read_levels(Controller& c, std::uint8_t command, std::uint8_t parameter) {
        if (const Item* output = c.pwm_device(parameter)) {
            c.mailbox_[kData] = c.pwm_duty_[output->pin];
            return kOkReply;
        }
        if (c.answer_reading(parameter)) return kOkReply;
        return read_gpio(c, command, parameter);
    }
    // GPIO bank (device 0) or one pin: levels (0x12) or settings (0x31).
    static Result write_gpio(Controller& c, std::uint8_t command, std::uint8_t parameter) {
        auto& r = c.mailbox_;
        if (!gpio_by_mailbox(c)) return kRefusedReply;
        if (parameter == 0) {
            for (unsigned n = 0; n < 8; ++n) {
                auto* pin = c.gpio_by_device_id(static_cast<std::uint8_t>(0x10 + n));
                if (pin == nullptr) continue;
                const bool bit = (r[kData] >> n) & 1;
                if (command == 0x12) {
                    pin->level = bit ? 1 : 0;
                } else {
                    pin->setting =
                        static_cast<std::uint8_t>((pin->setting & 0x3F) | (bit ? 0x80 : 0x40));
                }
            }
            return kOkReply;
        }
        if (auto* pin = c.gpio_by_device_id(parameter)) {
            if (command == 0x12) {
                pin->level = r[kData] & 1;
            } else if ((r[kData] & 0xC0) == 0x80 || (r[kData] & 0xC0) == 0x40) {
                pin->setting = r[kData];
            }
            return kOkReply;
        }
        return kRefusedReply;
    }
    // Levels: a PWM output's duty, else the GPIO levels.
    static Result write_levels(Controller& c, std::uint8_t command, std::uint8_t parameter) {
        if (const Item* output = c.pwm_device(parameter)) {
            c.pwm_duty_[output->pin] = c.mailbox_[kData];
            return kOkReply;
        }
        return write_gpio(c, command, parameter);
    }
    // A byte of ACPI-RAM (bank 1), HW-RAM (2) or the extended RAM (3): read (0x1E) or
    // written (0x1F).
    static Result ram_byte(Controller& c, std::uint8_t command, std::uint8_t parameter) {
        auto& r = c.mailbox_;
        if (!dynamic(c)) return kRefusedReply;
        std::array<std::uint8_t, 256>* bank = parameter == 1   ? &c.acpi_
                                              : parameter == 2 ? &c.hw_
                                              : parameter == 3 ? &c.extend_
                                                               : nullptr;
        if (bank == nullptr) return kRefusedReply;
        if (bank == &c.hw_) {
            if (command == 0x1E) {
                r[kData + 1] = c.read_hw(r[kData]);
            } else {
                c.write_hw(r[kData], r[kData + 1]);
            }
        } else if (command == 0x1E) {
            r[kData + 1] = (*bank)[r[kData]];
        } else {
            (*bank)[r[kData]] = r[kData + 1];
        }
        return Reply{kOk, 1};
    }
    // The item table: device ids (0), pins (1) or polarities (2) of 32 items.
    static Result item_table(Controller& c, std::uint8_t, std::uint8_t parameter) {
        if (!dynamic(c) || parameter > 2) return kRefusedReply;
        for (std::size_t i = 0; i < 32; ++i) {
            std::uint8_t value = 0xFF;
            if (i < c.items_.size()) {
                value = parameter == 0   ? c.items_[i].device_id
                        : parameter == 1 ? c.items_[i].pin
                                         : c.items_[i].polarity;
            }
            c.mailbox_[kData + i] = value;
        }
        return Reply{kOk, 32};
    }
    static Result config_block(Controller& c, std::uint8_t, std::uint8_t parameter) {
        auto& r = c.mailbox_;
        if (!dynamic(c)) return kRefusedReply;
        switch (parameter) {
            case 0:
                r[kData] = c.commit_refused() ? 0x02 : 0x03;
                return kOkReply;
            case 3:
                if (c.commit_refused()) return kRefusedReply;
                c.record_commit(r[kData]);
                return kOkReply;
            case 4:
                std::copy(c.config_block_.begin(), c.config_block_.end(), r.begin() + kData + 1);
                return Reply{kOk, 16};
            case 5:
                std::copy_n(r.begin() + kData + 1, 8, c.config_block_.begin() + 8);
                return kOkReply;
            default:
                return kRefusedReply;
        }
    }
    // Thermal-zone record: two bytes, then the length register's run.
    static Result thermal_zone(Controller& c, std::uint8_t, std::uint8_t parameter) {
        if (!dynamic(c) || parameter > 3) return kRefusedReply;
        c.answer_thermal_zone(parameter);
        c.mailbox_[1] = kOk;
        return std::nullopt;
    }
    static Result watchdog(Controller& c, std::uint8_t, std::uint8_t parameter) {
        if (!dynamic(c) || parameter < 1 || parameter > 5) return kRefusedReply;
        c.run_watchdog(parameter);
        return std::nullopt;
    }
    static Result fan(Controller& c, std::uint8_t command, std::uint8_t parameter) {
        if (!dynamic(c)) return kRefusedReply;
        c.run_fan_command(command, parameter);
        return std::nullopt;
    }
    static Result clear_buffer(Controller& c, std::uint8_t, std::uint8_t) {
        c.buffer_ram_.fill(0);
        return kOkReply;
    }
    static Result read_buffer(Controller& c, std::uint8_t, std::uint8_t parameter) {
        if (parameter >= 8) return kRefusedReply;
        std::copy_n(c.buffer_ram_.begin() + parameter * 32, 32, c.mailbox_.begin() + kData);
        return kOkReply;
    }

    static constexpr Row kRows[] = {
        {0x11, read_levels},  {0x30, read_gpio}, {0x12, write_levels}, {0x31, write_gpio},
        {0x1E, ram_byte},     {0x1F, ram_byte},  {0x20, item_table},   {0x21, config_block},
        {0x42, thermal_zone}, {0x28, watchdog},  {0x32, fan},          {0x33, fan},
        {0x36, fan},          {0x37, fan},       {0x40, fan},          {0x41, fan},
        {0x43, fan},          {0x44, fan},       {0x45, fan},          {0xC0, clear_buffer},
        {0xC1, read_buffer},
    };
};

void Controller::run_mailbox_command(std::uint8_t command) {
    auto& r = mailbox_;
    const auto handler = mailbox_handlers_.find(command);
    if (handler != mailbox_handlers_.end()) {
        r[1] = handler->second(r);
        return;
    }
    const unsigned protocol = command & 0x7F;
    // Every mailbox controller carries SMBus transfers; the index-port kind only with the
    // mailbox firmware (its board EEPROM).
    const bool smbus = protocol >= 1 && protocol <= 15 &&
                       (config_.dynamic_tables() || MailboxCommands::gpio_by_mailbox(*this));
    if (refused_commands_.hit(command)) {
        r[1] = smbus ? kSmbusNoDevice : kRefused;
        return;
    }
    if (smbus) {
        r[1] = run_smbus(command);
        return;
    }
    if (run_clock_command(command)) return;
    MailboxCommands::Result reply = MailboxCommands::kRefusedReply;  // not a command of its own
    for (const MailboxCommands::Row& row : MailboxCommands::kRows) {
        if (row.command == command) {
            reply = row.run(*this, command, r[2]);
            break;
        }
    }
    if (!reply) return;
    r[1] = reply->status;
    r[kLength] = reply->extra;
}

}  // namespace sim::ec
