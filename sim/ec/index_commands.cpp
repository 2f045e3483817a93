// The controller's index-port commands: a command byte on 0x29A, its data bytes on 0x299,
// answers queued for the data port.

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

constexpr std::uint8_t kMailboxWriteBase = 0x50;
constexpr std::uint8_t kMailboxReadBase = 0xA0;
constexpr std::uint8_t kMailboxRegisters = 48;
constexpr std::uint8_t kAcknowledge = 1;

// Data bytes each command takes before it runs.
std::size_t data_bytes_of(std::uint8_t command) {
    switch (command) {
        case 0x10:
        case 0x12:
        case 0x15:
        case 0x17:
        case 0x19:
        case 0x1B:
        case 0x1E:
        case 0x20:
        case 0x80:
        case 0x88:
        case 0x8A:
        case 0x8C:
        case 0x8D:
        case 0x91:
        case 0x93:
        case 0x95:
        case 0x96:
        case 0x97:
        case 0x99:
            return 1;
        case 0x1A:
        case 0x81:
        case 0x87:
        case 0x89:
            return 2;
        default:
            return 0;
    }
}

}  // namespace

GpioPin* Controller::gpio_by_hardware_pin(std::uint8_t pin) {
    const auto found = pins_.find(pin);
    return found == pins_.end() ? nullptr : &found->second;
}

void Controller::write_command_port(std::uint8_t command) {
    command_register_write_.reset();
    command_.reset();
    command_data_.clear();
    if (config_.kind == 0x28) {
        // The command-port controller reaches its mailbox registers through commands.
        if (command >= kMailboxWriteBase && command < kMailboxWriteBase + kMailboxRegisters) {
            command_register_write_ = static_cast<std::uint8_t>(command - kMailboxWriteBase);
            return;
        }
        if (command >= kMailboxReadBase && command < kMailboxReadBase + kMailboxRegisters) {
            answer(read_mailbox_register(static_cast<std::uint8_t>(command - kMailboxReadBase)));
            return;
        }
    }
    if (data_bytes_of(command) == 0) {
        run_index_command(command, {});
        return;
    }
    command_ = command;
}

void Controller::write_data_port(std::uint8_t byte) {
    if (command_register_write_) {
        write_mailbox_register(*command_register_write_, byte);
        command_register_write_.reset();
        return;
    }
    if (!command_) return;
    command_data_.push_back(byte);
    if (command_data_.size() < data_bytes_of(*command_)) return;
    const std::uint8_t command = *command_;
    command_.reset();
    const auto data = std::move(command_data_);
    command_data_.clear();
    run_index_command(command, data);
}

void Controller::run_index_command(std::uint8_t command, const std::vector<std::uint8_t>& d) {
    if (silent_commands_.count(command) != 0) return;
    auto* selected = gpio_by_hardware_pin(selected_pin_);
    switch (command) {
        case 0x10: {  // select a GPIO item
            const bool answers = gpio_by_hardware_pin(d[0]) != nullptr && !dead_pins_.count(d[0]);
            selected_pin_ = answers ? d[0] : 0xFF;
            answer(answers ? d[0] : 0xFF);
            break;
        }
        case 0x11:
            answer(selected != nullptr ? selected->level : 0xFF);
            break;
        case 0x12:
            if (selected != nullptr) selected->level = d[0] & 1;
            answer(selected != nullptr ? kAcknowledge : 0xFF);
            break;
        case 0x1D:
            answer(selected != nullptr ? selected->setting : 0xFF);
            break;
        case 0x1E:
            if (selected != nullptr) {
                const auto direction = d[0] & 0xC0;
                if (direction == 0x80 || direction == 0x40) selected->setting = d[0];
            }
            answer(selected != nullptr ? kAcknowledge : 0xFF);
            break;
        case 0x15: {  // select a converter input by its hardware pin
            const Item* item = item_on_pin(d[0]);
            const bool input =
                item != nullptr && item->device_id >= 0x50 && item->device_id <= 0x73;
            selected_input_ = input ? d[0] : 0xFF;
            answer(input ? d[0] : 0xFF);
            break;
        }
        case 0x16:  // the selected input's raw value, low byte
        case 0x1F:  // and high byte
            if (const Item* item = item_on_pin(selected_input_)) {
                const std::uint16_t raw = adc_raw(item->device_id);
                answer(static_cast<std::uint8_t>(command == 0x16 ? raw & 0xFF : raw >> 8));
            } else {
                answer(0xFF);
            }
            break;
        case 0x17:
            selected_pwm_ = pwm_channel(d[0]) ? d[0] : 0xFF;
            answer(selected_pwm_ == 0xFF ? 0xFF : d[0]);
            break;
        case 0x18:
            answer(selected_pwm_ == 0xFF ? 0 : pwm_duty_[selected_pwm_]);
            break;
        case 0x19:
            if (selected_pwm_ != 0xFF) pwm_duty_[selected_pwm_] = d[0];
            answer(kAcknowledge);
            break;
        case 0x1A:  // frequency of the PWM clock, which every output shares
            if (selected_pwm_ != 0xFF) {
                acpi_[0x9A] = d[0];
                acpi_[0x9B] = d[1];
            }
            answer(kAcknowledge);
            break;
        case 0x1B:  // polarity: ACPI-RAM 0x99 bit 1
            if (selected_pwm_ != 0xFF) {
                acpi_[0x99] = static_cast<std::uint8_t>((acpi_[0x99] & ~0x02) | (d[0] & 1) << 1);
            }
            answer(kAcknowledge);
            break;
        case 0x28:  // watchdog start, stop, trigger: no data, no answer
            run_watchdog(1);
            break;
        case 0x29:
            run_watchdog(2);
            break;
        case 0x2A:
            run_watchdog(3);
            break;
        case 0x20:
            selected_item_ = d[0];
            answer(d[0]);
            break;
        case 0x21:
            answer(selected_item_ < items_.size() ? items_[selected_item_].pin : 0xFF);
            break;
        case 0x22:
            answer(selected_item_ < items_.size() ? items_[selected_item_].device_id : 0xFF);
            break;
        case 0x30:
            answer(config_.handshake);
            break;
        case 0x80:
            answer(acpi_[d[0]]);
            break;
        case 0x81:
            acpi_[d[0]] = d[1];
            break;
        case 0x87:
            extend_[d[0]] = d[1];
            break;
        case 0x88:
            answer(read_hw(d[0]));
            break;
        case 0x89:
            write_hw(d[0], d[1]);
            break;
        case 0x8A:
        case 0x8C:
        case 0x8D:
            answer(run_channel_command(command, d[0]));
            break;
        case 0x90:  // EEPROM status: bit 2 while a write-back runs, 3 when ready
            if (writeback_left_ > 0) {
                --writeback_left_;
                answer(0x04);
            } else {
                answer(0x03);
            }
            break;
        case 0x91:
            if (config_.refuse_commit) {
                answer(0);
            } else {
                record_commit(d[0]);
                writeback_left_ = config_.writeback_polls;
                answer(kAcknowledge);
            }
            break;
        case 0x92:  // process result: 0x80 done; a failing data byte is not
            answer(data_indexed_ && failing_eeprom_bytes_.count(eeprom_index_) ? 0x00 : 0x80);
            break;
        case 0x93:
            data_indexed_ = false;
            config_index_ = d[0];
            answer(kAcknowledge);
            break;
        case 0x94:
            answer(config_block_[config_index_ & 0x0F]);
            break;
        case 0x95:
            config_block_[config_index_ & 0x0F] = d[0];
            answer(kAcknowledge);
            break;
        case 0x96:
            answer(d[0] == 1 ? kAcknowledge : 0);
            break;
        case 0x97:
            data_indexed_ = true;
            eeprom_index_ = d[0];
            answer(kAcknowledge);
            break;
        case 0x98:
            answer(eeprom_[eeprom_index_]);
            break;
        case 0x99:
            store_eeprom(eeprom_index_, d[0]);
            answer(kAcknowledge);
            break;
        default:
            break;  // not a command of this controller: no answer
    }
}

}  // namespace sim::ec
