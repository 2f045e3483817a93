// The controller's index-port commands: a command byte on 0x29A, its data bytes on 0x299,
// answers queued for the data port. Each command is a row of one table: the data bytes it takes
// and its handler.

#include <array>

#include "sim/ec/controller.h"

namespace sim::ec {

namespace {

// With kind 0x28, commands 0x50 to 0x7F write mailbox registers 0 to 47 and 0xA0 to 0xCF read
// them. Neither range overlaps a command byte in kRows.
constexpr std::uint8_t kMailboxWriteBase = 0x50;
constexpr std::uint8_t kMailboxReadBase = 0xA0;
constexpr std::uint8_t kMailboxRegisters = 48;
constexpr std::uint8_t kAcknowledge = 1;
// How long the input buffer stays full after a mailbox register write whose value the
// controller does not take: longer than a status wait lasts, shorter than two.
constexpr std::uint64_t kValueNotTakenMs = 200;

}  // namespace

// The handlers, one per command (or per group of commands that differ in one detail).
struct IndexCommands {
    using Data = std::vector<std::uint8_t>;
    using Handler = void (*)(Controller&, std::uint8_t command, const Data& d);
    // The command byte is passed on to run so that one handler can serve several rows and tell
    // them apart.
    struct Row {
        std::uint8_t command;
        std::uint8_t data_bytes;  // data bytes the command takes before it runs
        Handler run;
    };

    // The pin is looked up afresh on every use. A failed selection leaves 0xFF, which finds
    // nothing as long as pins_ has no pin 0xFF, so callers must test for nullptr.
    static GpioPin* selected(Controller& c) { return c.gpio_by_hardware_pin(c.selected_pin_); }

    static void select_gpio(Controller& c, std::uint8_t, const Data& d) {
        // A dead pin answers exactly like one that does not exist, and either drops the earlier
        // selection.
        const bool answers = c.gpio_by_hardware_pin(d[0]) != nullptr && !c.dead_pins_.count(d[0]);
        c.selected_pin_ = answers ? d[0] : 0xFF;
        c.answer(answers ? d[0] : 0xFF);
    }
    static void read_level(Controller& c, std::uint8_t, const Data&) {
        const GpioPin* pin = selected(c);
        c.answer(pin != nullptr ? pin->level : 0xFF);
    }
    static void write_level(Controller& c, std::uint8_t, const Data& d) {
        GpioPin* pin = selected(c);
        // Only bit 0 counts: a data byte of 0x03 sets level 1, 0x02 sets level 0.
        if (pin != nullptr) pin->level = d[0] & 1;
        c.answer(pin != nullptr ? kAcknowledge : 0xFF);
    }
    static void read_setting(Controller& c, std::uint8_t, const Data&) {
        const GpioPin* pin = selected(c);
        c.answer(pin != nullptr ? pin->setting : 0xFF);
    }
    static void write_setting(Controller& c, std::uint8_t, const Data& d) {
        GpioPin* pin = selected(c);
        if (pin != nullptr) {
            const auto direction = d[0] & 0xC0;
            // Exactly one of the top two bits must be set. 0xC1 masks to 0xC0, so the old setting
            // stays, yet the command is still acknowledged.
            if (direction == 0x80 || direction == 0x40) pin->setting = d[0];
        }
        c.answer(pin != nullptr ? kAcknowledge : 0xFF);
    }
    // Selects a converter input by its hardware pin.
    static void select_input(Controller& c, std::uint8_t, const Data& d) {
        const Item* item = c.item_on_pin(d[0]);
        // Only items with device ids 0x50 to 0x73 count as converter inputs; any other pin clears
        // the selection to 0xFF.
        const bool input = item != nullptr && item->device_id >= 0x50 && item->device_id <= 0x73;
        c.selected_input_ = input ? d[0] : 0xFF;
        c.answer(input ? d[0] : 0xFF);
    }
    // The selected input's raw value: 0x16 the low byte, 0x1F the high byte.
    static void read_input(Controller& c, std::uint8_t command, const Data&) {
        if (const Item* item = c.item_on_pin(c.selected_input_)) {
            const std::uint16_t raw = c.adc_raw(item->device_id);
            // For a raw value of 0x02A5, command 0x16 answers 0xA5 and 0x1F answers 0x02. The
            // value is fetched anew for each half.
            c.answer(static_cast<std::uint8_t>(command == 0x16 ? raw & 0xFF : raw >> 8));
        } else {
            c.answer(0xFF);
        }
    }
    static void select_pwm(Controller& c, std::uint8_t, const Data& d) {
        // Later handlers use this number as an index into pwm_duty_, so only a pin that
        // pwm_channel accepts may be stored; 0xFF means none.
        c.selected_pwm_ = c.pwm_channel(d[0]) ? d[0] : 0xFF;
        c.answer(c.selected_pwm_ == 0xFF ? 0xFF : d[0]);
    }
    static void read_duty(Controller& c, std::uint8_t, const Data&) {
        // Without a selection the answer is 0, not the 0xFF that the pin and input reads give.
        c.answer(c.selected_pwm_ == 0xFF ? 0 : c.pwm_duty_[c.selected_pwm_]);
    }
    static void write_duty(Controller& c, std::uint8_t, const Data& d) {
        if (c.selected_pwm_ != 0xFF) c.pwm_duty_[c.selected_pwm_] = d[0];
        c.answer(kAcknowledge);
    }
    // Frequency of the PWM clock, which every output shares.
    static void write_pwm_clock(Controller& c, std::uint8_t, const Data& d) {
        // The selection only decides whether the write happens. The two bytes land in ACPI-RAM,
        // where read_acpi sees them too.
        if (c.selected_pwm_ != 0xFF) {
            c.acpi_[0x9A] = d[0];
            c.acpi_[0x9B] = d[1];
        }
        c.answer(kAcknowledge);
    }
    // Polarity: ACPI-RAM 0x99 bit 1.
    static void write_pwm_polarity(Controller& c, std::uint8_t, const Data& d) {
        if (c.selected_pwm_ != 0xFF) {
            // The shift binds tighter than the OR, so data bit 0 moves to bit 1 and the other bits
            // survive: 0x05 with data 1 becomes 0x07, and data 0 turns it back to 0x05.
            c.acpi_[0x99] = static_cast<std::uint8_t>((c.acpi_[0x99] & ~0x02) | (d[0] & 1) << 1);
        }
        c.answer(kAcknowledge);
    }
    // Watchdog start (0x28), stop (0x29), trigger (0x2A): no data, no answer.
    static void watchdog(Controller& c, std::uint8_t command, const Data&) {
        // Maps 0x28, 0x29 and 0x2A to 1, 2 and 3, the numbering that the mailbox's watchdog
        // command passes to the same function.
        c.run_watchdog(static_cast<std::uint8_t>(command - 0x27));
    }
    static void select_item(Controller& c, std::uint8_t, const Data& d) {
        // Stored and echoed without a range check; read_item makes that check against the item
        // table.
        c.selected_item_ = d[0];
        c.answer(d[0]);
    }
    // The selected item's pin (0x21) or device id (0x22).
    static void read_item(Controller& c, std::uint8_t command, const Data&) {
        // An index past the table answers 0xFF, so a selection of 5 with five items reads as no
        // item.
        if (c.selected_item_ >= c.items_.size()) {
            c.answer(0xFF);
            return;
        }
        const Item& item = c.items_[c.selected_item_];
        c.answer(command == 0x21 ? item.pin : item.device_id);
    }
    static void handshake(Controller& c, std::uint8_t, const Data&) {
        c.answer(c.config_.handshake);
    }
    static void read_acpi(Controller& c, std::uint8_t, const Data& d) { c.answer(c.acpi_[d[0]]); }
    // Unlike the PWM and config writes, this queues no acknowledgement. Any index byte fits, since
    // the RAM bank holds 256 bytes.
    static void write_acpi(Controller& c, std::uint8_t, const Data& d) { c.acpi_[d[0]] = d[1]; }
    static void write_extend(Controller& c, std::uint8_t, const Data& d) { c.extend_[d[0]] = d[1]; }
    // HW-RAM goes through the controller's own accessors instead of the array, as the mailbox's
    // RAM command does.
    static void read_hw(Controller& c, std::uint8_t, const Data& d) { c.answer(c.read_hw(d[0])); }
    static void write_hw(Controller& c, std::uint8_t, const Data& d) { c.write_hw(d[0], d[1]); }
    static void channel(Controller& c, std::uint8_t command, const Data& d) {
        c.answer(c.run_channel_command(command, d[0]));
    }
    // EEPROM status: bit 2 while a write-back runs, 3 when ready.
    static void eeprom_status(Controller& c, std::uint8_t, const Data&) {
        // The write-back is counted in status polls, not time: with writeback_polls at 2, two
        // polls answer 0x04 and the third 0x03.
        if (c.writeback_left_ > 0) {
            --c.writeback_left_;
            c.answer(0x04);
        } else {
            c.answer(0x03);
        }
    }
    static void commit(Controller& c, std::uint8_t, const Data& d) {
        // A refused commit answers 0, records nothing and leaves the write-back count alone.
        if (c.commit_refused()) {
            c.answer(0);
        } else {
            c.record_commit(d[0]);
            c.writeback_left_ = c.config_.writeback_polls;
            c.answer(kAcknowledge);
        }
    }
    // Process result: 0x80 done; a failing data byte is not.
    static void process_result(Controller& c, std::uint8_t, const Data&) {
        // The failing-byte check applies only while the last index selection was select_eeprom;
        // after select_config the result is 0x80 whatever eeprom_index_ holds.
        c.answer(c.data_indexed_ && c.failing_eeprom_bytes_.count(c.eeprom_index_) ? 0x00 : 0x80);
    }
    static void select_config(Controller& c, std::uint8_t, const Data& d) {
        c.data_indexed_ = false;
        c.config_index_ = d[0];
        c.answer(kAcknowledge);
    }
    static void read_config(Controller& c, std::uint8_t, const Data&) {
        // The block has 16 bytes, so the index wraps: 0x13 reaches byte 3. write_config must use
        // the same mask.
        c.answer(c.config_block_[c.config_index_ & 0x0F]);
    }
    static void write_config(Controller& c, std::uint8_t, const Data& d) {
        c.config_block_[c.config_index_ & 0x0F] = d[0];
        c.answer(kAcknowledge);
    }
    static void unlock(Controller& c, std::uint8_t, const Data& d) {
        c.answer(d[0] == 1 ? kAcknowledge : 0);
    }
    static void select_eeprom(Controller& c, std::uint8_t, const Data& d) {
        // Marks the EEPROM index as the current one for process_result; select_config clears the
        // mark.
        c.data_indexed_ = true;
        c.eeprom_index_ = d[0];
        c.answer(kAcknowledge);
    }
    static void read_eeprom(Controller& c, std::uint8_t, const Data&) {
        // The index does not advance here, so repeated reads return the same byte until another is
        // selected.
        c.answer(c.eeprom_[c.eeprom_index_]);
    }
    static void write_eeprom(Controller& c, std::uint8_t, const Data& d) {
        c.store_eeprom(c.eeprom_index_, d[0]);
        c.answer(kAcknowledge);
    }

    // The byte count must cover every d element the handler reads, as handlers do no size check:
    // write_acpi reads d[1] and needs 2. Command bytes must be unique, because find returns the
    // first match.
    static constexpr Row kRows[] = {
        {0x10, 1, select_gpio},
        {0x11, 0, read_level},
        {0x12, 1, write_level},
        {0x1D, 0, read_setting},
        {0x1E, 1, write_setting},
        {0x15, 1, select_input},
        {0x16, 0, read_input},
        {0x1F, 0, read_input},
        {0x17, 1, select_pwm},
        {0x18, 0, read_duty},
        {0x19, 1, write_duty},
        {0x1A, 2, write_pwm_clock},
        {0x1B, 1, write_pwm_polarity},
        {0x28, 0, watchdog},
        {0x29, 0, watchdog},
        {0x2A, 0, watchdog},
        {0x20, 1, select_item},
        {0x21, 0, read_item},
        {0x22, 0, read_item},
        {0x30, 0, handshake},
        {0x80, 1, read_acpi},
        {0x81, 2, write_acpi},
        {0x87, 2, write_extend},
        {0x88, 1, read_hw},
        {0x89, 2, write_hw},
        {0x8A, 1, channel},
        {0x8C, 1, channel},
        {0x8D, 1, channel},
        {0x90, 0, eeprom_status},
        {0x91, 1, commit},
        {0x92, 0, process_result},
        {0x93, 1, select_config},
        {0x94, 0, read_config},
        {0x95, 1, write_config},
        {0x96, 1, unlock},
        {0x97, 1, select_eeprom},
        {0x98, 0, read_eeprom},
        {0x99, 1, write_eeprom},
    };

    // The command's row; nullptr when it is not a command of this controller.
    static const Row* find(std::uint8_t command) {
        for (const Row& row : kRows) {
            if (row.command == command) return &row;
        }
        return nullptr;
    }
};

namespace {

// An unknown command counts as taking no data, so it goes straight to run_index_command, which
// finds no row and leaves it unanswered.
std::size_t data_bytes_of(std::uint8_t command) {
    const IndexCommands::Row* row = IndexCommands::find(command);
    return row == nullptr ? 0 : row->data_bytes;
}

}  // namespace

GpioPin* Controller::gpio_by_hardware_pin(std::uint8_t pin) {
    // The result points into pins_, so a handler writing through it changes the controller's own
    // pin.
    const auto found = pins_.find(pin);
    return found == pins_.end() ? nullptr : &found->second;
}

void Controller::write_command_port(std::uint8_t command) {
    // A new command byte abandons whatever was pending, including a command still waiting for data
    // or a mailbox write without its value.
    command_register_write_.reset();
    command_.reset();
    command_data_.clear();
    if (config_.kind == 0x28) {
        // The command-port controller reaches its mailbox registers through commands.
        if (command >= kMailboxWriteBase && command < kMailboxWriteBase + kMailboxRegisters) {
            if (silent_commands_.hit(command)) {
                // With nothing pending, write_data_port drops a value byte that is sent anyway.
                input_full_until_ = now_ + kValueNotTakenMs;
            } else {
                // Command 0x53 selects register 3; the value follows on the data port. Register 0
                // is reached this way too, and a nonzero value there starts a mailbox request.
                command_register_write_ = static_cast<std::uint8_t>(command - kMailboxWriteBase);
            }
            return;
        }
        if (command >= kMailboxReadBase && command < kMailboxReadBase + kMailboxRegisters) {
            if (silent_commands_.hit(command)) return;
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
    // A pending mailbox write takes exactly one byte and ends there, so a second byte is dropped.
    if (command_register_write_) {
        write_mailbox_register(*command_register_write_, byte);
        command_register_write_.reset();
        return;
    }
    if (!command_) return;
    command_data_.push_back(byte);
    // For 0x81 with data 0x10 and 0x55, the first byte returns here and the second runs the
    // command, setting ACPI-RAM 0x10 to 0x55.
    if (command_data_.size() < data_bytes_of(*command_)) return;
    // The command and its data are taken out before the handler runs, so the port is already idle
    // by then. The clear is needed because a moved-from vector has no guaranteed contents.
    const std::uint8_t command = *command_;
    command_.reset();
    const auto data = std::move(command_data_);
    command_data_.clear();
    run_index_command(command, data);
}

void Controller::run_index_command(std::uint8_t command, const std::vector<std::uint8_t>& d) {
    // Checked before the table lookup and after all data bytes have arrived: a silent command
    // takes its data but changes no registers and gives no answer.
    if (silent_commands_.hit(command)) return;
    // Not a command of this controller: no answer.
    if (const IndexCommands::Row* row = IndexCommands::find(command)) row->run(*this, command, d);
}

}  // namespace sim::ec
