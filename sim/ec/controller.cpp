/*
 * Models an embedded controller behind I/O ports, with a millisecond clock of its own, so that
 * driver code can run against it without hardware. The constructor lays configured contents over
 * defaults; after that, port calls change the state while set-up and inspection calls steer it and
 * look at it. Answers are queued with a ready time, and the data port hands them out from the
 * front once the clock has reached it. State is shared under guard_, which is not recursive: a
 * method holding it may call the private helpers that expect it held, but no method that locks it
 * again.
 */
#include "sim/ec/controller.h"

#include <algorithm>
#include <cstring>

namespace sim::ec {

namespace {

constexpr std::uint16_t kCommandPort = 0x29A;
constexpr std::uint16_t kDataPort = 0x299;
constexpr std::uint16_t kMailboxIndexPort = 0x29E;
constexpr std::uint16_t kMailboxDataPort = 0x29F;
constexpr std::uint16_t kPciAddressPort = 0xCF8;
constexpr std::uint16_t kPciDataPort = 0xCFC;
// The graphics function's memory window and its backlight registers.
constexpr std::uint32_t kGraphicsBar = 0xFE000000;
// Aligned to four bytes like the keys that read_memory and write_memory use, so that the values
// stored by the constructor are found again.
constexpr std::uint32_t kGraphicsControl = 0xC8254 & ~3u;
constexpr std::uint32_t kGraphicsDuty = 0x48254 & ~3u;
// How long the driver waits for the controller before it gives a request up.
constexpr std::uint64_t kDriverTimeoutMs = 50;

// Puts a member into a set of faults or takes it out.
void mark(std::set<std::uint8_t>& marked, std::uint8_t member, bool on) {
    if (on) {
        marked.insert(member);
    } else {
        marked.erase(member);
    }
}

void write_text(std::array<std::uint8_t, 256>& bytes, std::size_t at, const char* text) {
    // The terminating zero is copied as well, so the text needs its length plus one bytes from
    // `at` on; there is no bounds check here.
    std::memcpy(bytes.data() + at, text, std::strlen(text) + 1);
}

}  // namespace

std::vector<Item> board_items(const SimConfig& config) {
    // A configured device list replaces both default devices, but the GPIO pins are still appended
    // to it.
    std::vector<Item> items = config.devices
                                  ? *config.devices
                                  : std::vector<Item>{{0x50, 0x01, 0x00}, {0x20, 0x02, 0x00}};
    for (unsigned n = 0; n < config.gpio_pins; ++n) {
        items.push_back(
            {static_cast<std::uint8_t>(0x10 + n), static_cast<std::uint8_t>(0x47 - n), 0x00});
    }
    // The cut comes last and takes entries from the end, so the highest GPIO pins go first: 2
    // devices and 8 pins cut to 6 entries leave pins 0 to 3.
    if (items.size() > config.items) items.resize(config.items);
    return items;
}

// Defaults are written before the configured runs, so that a run can override any of them, the
// firmware and kind bytes included.
Controller::Controller(const SimConfig& config) : config_(config) {
    acpi_[0xF8] = config.firmware[0];
    acpi_[0xF9] = config.firmware[1];
    acpi_[0xFE] = config.firmware[2];
    acpi_[0xFF] = config.firmware[3];
    acpi_[0xFB] = config.kind;
    // Board EEPROM: boot counter 258, running time 42, texts, versions; the rest erased.
    eeprom_.fill(0xFF);
    std::fill(eeprom_.begin(), eeprom_.begin() + 0x6C, 0x00);
    // Two 32-bit values, high byte first: 00 00 01 02 is 1 * 256 + 2 = 258, and 00 00 00 2A is 42.
    const std::array<std::uint8_t, 8> counters{0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00, 0x2A};
    std::copy(counters.begin(), counters.end(), eeprom_.begin());
    write_text(eeprom_, 0x10, "SIM BOARD MAKER");
    write_text(eeprom_, 0x30, "SN0001");
    write_text(eeprom_, 0x44, "SIMPLATFORM");
    eeprom_[0x54] = 0x01;
    config_block_.fill(0x00);
    auto lay = [](std::array<std::uint8_t, 256>& space, const std::vector<ByteRun>& runs) {
        for (const auto& run : runs) {
            for (std::size_t i = 0; i < run.bytes.size(); ++i) {
                // Addresses wrap within the 256 bytes: a run of three bytes at 0xFF fills 0xFF,
                // 0x00 and 0x01. Where runs overlap, the later one wins.
                space[(run.address + i) & 0xFF] = run.bytes[i];
            }
        }
    };
    lay(eeprom_, config.eeprom);
    lay(acpi_, config.acpi);
    lay(hw_, config.hw);
    std::copy(config.config_block.begin(), config.config_block.end(), config_block_.begin());
    for (const auto& device : config.smbus) {
        // Keyed by channel and slave, so a second entry for the same pair replaces the first.
        smbus_[{device.channel, device.slave}] = SlaveDevice::from(device);
    }
    for (const auto& device : config.chipset) chipset_[device.slave] = SlaveDevice::from(device);
    chipset_fail_ = config.chipset_fail;
    failing_eeprom_bytes_ = config.eeprom_fail;
    readback_faults_ = config.eeprom_readback;
    stuck_eeprom_bytes_ = config.eeprom_stuck;
    refused_commands_ = CommandFaults(config.refuse, config.refuse_on_use);
    silent_commands_ = CommandFaults(config.silent, config.silent_on_use);
    rejected_commands_ = CommandFaults(config.reject, config.reject_on_use);
    if (!config.trace_path.empty()) trace_.record_to_file(config.trace_path);
    if (config.graphics) {
        memory_[kGraphicsBar + kGraphicsControl] = config.graphics_control;
        memory_[kGraphicsBar + kGraphicsDuty] = config.graphics_duty;
    }
    std::lock_guard<std::mutex> lock(guard_);
    items_ = board_items(config);
    for (const auto& item : items_) {
        // Only device ids 0x10 to 0x17 get a pin record; it starts as an input at level 0.
        if (item.device_id >= 0x10 && item.device_id <= 0x17) pins_[item.pin] = GpioPin{};
    }
}

// ---------------------------------------------------------------- ports

std::uint32_t Controller::read_port(std::uint16_t port, unsigned width) {
    std::lock_guard<std::mutex> lock(guard_);
    std::uint32_t value = 0xFF;
    switch (port) {
        case kCommandPort:
            value = status_byte();
            break;
        case kDataPort:
            // Reading this port has a side effect: it takes a ready byte out of the queue, whereas
            // a status read leaves the queue alone.
            value = read_data_port();
            break;
        case kMailboxIndexPort:
            value = mailbox_index_;
            break;
        case kMailboxDataPort:
            value = read_mailbox_register(mailbox_index_);
            break;
        case kPciAddressPort:
            value = pci_address_;
            break;
        case kPciDataPort:
            value = pci_read();
            break;
        default:
            // An unknown port reads as all ones.
            value = width == 4 ? 0xFFFFFFFFu : 0xFFu;
            break;
    }
    // Any width other than 4 is served as one byte, and the trace records the value after this
    // cut.
    if (width != 4) value &= 0xFF;
    trace_.record(R(port, value));
    return value;
}

void Controller::write_port(std::uint16_t port, std::uint32_t value, unsigned width) {
    std::lock_guard<std::mutex> lock(guard_);
    if (width != 4) value &= 0xFF;
    // Recorded before the port is looked at, so writes that a busy controller drops, or that go to
    // unknown ports, appear in the trace too.
    trace_.record(W(port, value));
    const auto byte = static_cast<std::uint8_t>(value & 0xFF);
    switch (port) {
        case kCommandPort:
            // A busy controller drops bytes for the command and data ports only; the mailbox and
            // PCI ports go on working.
            if (config_.fault != Fault::Busy) write_command_port(byte);
            break;
        case kDataPort:
            if (config_.fault != Fault::Busy) write_data_port(byte);
            break;
        case kMailboxIndexPort:
            mailbox_index_ = byte;
            break;
        case kMailboxDataPort:
            write_mailbox_register(mailbox_index_, byte);
            break;
        case kPciAddressPort:
            pci_address_ = value;
            break;
        default:
            break;
    }
}

bool Controller::driver_write(std::uint16_t port, std::uint8_t byte) {
    {
        // The lock ends with this block because write_port takes guard_ itself and would deadlock
        // if it were still held.
        std::lock_guard<std::mutex> lock(guard_);
        if (port != kCommandPort && port != kDataPort) return false;
        // Only command bytes count as uses here, and they count even while the controller is busy,
        // since this runs before that test. A byte that is not taken never reaches write_port and
        // so leaves no trace entry.
        const bool rejected = port == kCommandPort && rejected_commands_.hit(byte);
        if (config_.fault == Fault::Busy || rejected) {
            now_ += kDriverTimeoutMs;  // the driver waited for the input buffer in vain
            return false;
        }
    }
    write_port(port, byte, 1);
    return true;
}

// Waits by moving the clock instead of sleeping. With the clock at 100, a byte ready at 110 is
// returned and the clock becomes 110; one ready at 160 lies beyond 150, so the call fails with the
// clock at 150. That byte stays queued, and the next call can fetch it.
bool Controller::driver_read_data(std::uint32_t& value) {
    std::lock_guard<std::mutex> lock(guard_);
    if (output_.empty()) {
        now_ += kDriverTimeoutMs;
        return false;
    }
    const auto ready_at = output_.front().first;
    if (ready_at > now_ + kDriverTimeoutMs) {
        now_ += kDriverTimeoutMs;
        return false;
    }
    // The clock has to move before read_data_port, which takes a byte only when it is ready. The
    // max keeps time from running backwards when the byte was ready earlier.
    now_ = std::max(now_, ready_at);
    value = read_data_port();
    trace_.record(R(kDataPort, value));
    return true;
}

// Memory is kept as 32-bit words under aligned addresses, so an address inside a word returns that
// whole word. Words that were never stored read as all ones.
std::uint32_t Controller::read_memory(std::uint32_t address) {
    std::lock_guard<std::mutex> lock(guard_);
    const auto found = memory_.find(address & ~3u);
    return found == memory_.end() ? 0xFFFFFFFFu : found->second;
}

void Controller::write_memory(std::uint32_t address, std::uint32_t value) {
    std::lock_guard<std::mutex> lock(guard_);
    // Replaces the whole word, also when the address points into the middle of it.
    memory_[address & ~3u] = value;
}

bool Controller::memory_requests_fail() const {
    std::lock_guard<std::mutex> lock(guard_);
    // read_memory and write_memory do not look at this flag, so the caller has to ask for it
    // before using them.
    return config_.memory_fails;
}

void Controller::set_memory_fails(bool fails) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.memory_fails = fails;
}

std::uint32_t Controller::pci_read() const {
    // One graphics function at bus 0, device 2, function 0.
    const std::uint32_t graphics = 0x80000000u | (2u << 11);
    if (!config_.graphics || (pci_address_ & ~0xFFu) != graphics) return 0xFFFFFFFFu;
    switch (pci_address_ & 0xFC) {
        case 0x00:
            // The vendor ID is in the low half and the device ID in the high half.
            return 0x00468086u;
        case 0x10:
            return kGraphicsBar | 0x4u;  // a 64-bit memory window
        default:
            return 0;
    }
}

// ---------------------------------------------------------------- index port internals

void Controller::answer(std::uint8_t byte) {
    // The byte is dropped rather than delayed, so a driver waiting for it runs into its timeout.
    if (config_.fault == Fault::NoAnswer) return;
    // The ready time is fixed here; a later change of the latency does not move bytes already
    // queued.
    output_.emplace_back(now_ + config_.latency_ms, byte);
}

bool Controller::output_ready() const {
    // Only the front byte counts. If the latency was lowered in between, a later byte with an
    // earlier ready time still waits behind it, which keeps the answers in order.
    return !output_.empty() && output_.front().first <= now_;
}

// Bit 0 tells the driver that an output byte is waiting, bit 1 that the input buffer is still full
// and must not be written.
std::uint8_t Controller::status_byte() const {
    std::uint8_t status = 0;
    if (output_ready()) status |= 0x01;
    if (config_.fault == Fault::Busy || now_ < input_full_until_) status |= 0x02;
    return status;
}

// Reading too early takes nothing from the queue and repeats the last byte delivered, or 0 before
// the first one.
std::uint8_t Controller::read_data_port() {
    if (output_ready()) {
        last_data_ = output_.front().second;
        output_.pop_front();
    }
    return last_data_;
}

// ---------------------------------------------------------------- clock and inspection

void Controller::advance(std::uint32_t ms) {
    std::lock_guard<std::mutex> lock(guard_);
    // Nothing is triggered here: pending bytes become ready because their times are compared with
    // now_ at the next access.
    now_ += ms;
}

std::uint64_t Controller::now_ms() const {
    std::lock_guard<std::mutex> lock(guard_);
    return now_;
}

// The copy includes what setters such as set_latency changed in config_, but not state kept
// elsewhere, such as bytes stored by set_eeprom.
SimConfig Controller::config() const {
    std::lock_guard<std::mutex> lock(guard_);
    return config_;
}

// Goes from pin number to device id to hardware pin: on the default board, pin 2 is id 0x12 on
// hardware pin 0x45. The caller holds guard_, and the pointer stays valid only until pins_ is
// rebuilt.
const GpioPin* Controller::gpio_by_number(unsigned gpio_pin) const {
    for (const auto& item : items_) {
        if (item.device_id == 0x10 + gpio_pin && gpio_pin < 8) {
            const auto found = pins_.find(item.pin);
            return found == pins_.end() ? nullptr : &found->second;
        }
    }
    return nullptr;
}

int Controller::gpio_level(unsigned pin) const {
    std::lock_guard<std::mutex> lock(guard_);
    const auto* gpio = gpio_by_number(pin);
    return gpio == nullptr ? -1 : gpio->level;
}

bool Controller::gpio_is_output(unsigned pin) const {
    std::lock_guard<std::mutex> lock(guard_);
    const auto* gpio = gpio_by_number(pin);
    // Only the top two bits give the direction; 0x45 is an output just like 0x40.
    return gpio != nullptr && (gpio->setting & 0xC0) == 0x40;
}

// Pins 0 and 3 high give 0x09, and a missing pin leaves its bit 0. gpio_level locks for each pin
// separately, so the byte is not one snapshot if another thread changes levels meanwhile.
std::uint8_t Controller::gpio_levels() const {
    std::uint8_t levels = 0;
    for (unsigned pin = 0; pin < 8; ++pin) {
        if (gpio_level(pin) == 1) levels |= static_cast<std::uint8_t>(1u << pin);
    }
    return levels;
}

std::uint8_t Controller::gpio_outputs() const {
    std::uint8_t outputs = 0;
    for (unsigned pin = 0; pin < 8; ++pin) {
        if (gpio_is_output(pin)) outputs |= static_cast<std::uint8_t>(1u << pin);
    }
    return outputs;
}

std::optional<std::uint8_t> Controller::hardware_pin_of(unsigned gpio_pin) const {
    std::lock_guard<std::mutex> lock(guard_);
    for (const auto& item : items_) {
        if (item.device_id == 0x10 + gpio_pin) return item.pin;
    }
    return std::nullopt;
}

std::uint8_t Controller::acpi_ram(std::uint8_t address) const {
    std::lock_guard<std::mutex> lock(guard_);
    return acpi_[address];
}

std::uint8_t Controller::hw_ram(std::uint8_t address) const {
    std::lock_guard<std::mutex> lock(guard_);
    return hw_[address];
}

std::uint8_t Controller::extend_ram(std::uint8_t address) const {
    std::lock_guard<std::mutex> lock(guard_);
    return extend_[address];
}

std::array<std::uint8_t, 256> Controller::eeprom() const {
    std::lock_guard<std::mutex> lock(guard_);
    return eeprom_;
}

std::array<std::uint8_t, 16> Controller::config_block() const {
    std::lock_guard<std::mutex> lock(guard_);
    return config_block_;
}

std::vector<std::uint8_t> Controller::commits() const {
    std::lock_guard<std::mutex> lock(guard_);
    return commits_;
}

std::vector<CommitRecord> Controller::commit_log() const {
    std::lock_guard<std::mutex> lock(guard_);
    return commit_log_;
}

void Controller::record_commit(std::uint8_t code) {
    commits_.push_back(code);
    // Copies both RAMs, so later writes do not alter the record. The caller holds guard_.
    commit_log_.push_back({code, now_, hw_, acpi_});
    // With refuse_commits_after(2) the count goes 2, 1, 0, and commit_refused then holds. Stopping
    // at 0 keeps the unsigned count from wrapping.
    if (commits_left_ && *commits_left_ > 0) --*commits_left_;
}

bool Controller::commit_refused() const {
    return config_.refuse_commit || (commits_left_ && *commits_left_ == 0);
}

std::uint8_t Controller::mailbox_register(std::uint8_t offset) const {
    std::lock_guard<std::mutex> lock(guard_);
    // Shows the stored register directly, without going through read_mailbox_register as a port
    // read does.
    return offset < mailbox_.size() ? mailbox_[offset] : 0xFF;
}

int Controller::open_devices() const {
    std::lock_guard<std::mutex> lock(guard_);
    return open_devices_;
}

// ---------------------------------------------------------------- set-up

void Controller::set_items(std::vector<Item> items) {
    std::lock_guard<std::mutex> lock(guard_);
    // The limit here is 32, whatever config_.items says.
    if (items.size() > 32) items.resize(32);
    items_ = std::move(items);
    // All pins start afresh, so levels and settings made earlier are lost even for pins that
    // remain. Marks in dead_pins_ stay.
    pins_.clear();
    for (const auto& item : items_) {
        if (item.device_id >= 0x10 && item.device_id <= 0x17) pins_[item.pin] = GpioPin{};
    }
}

void Controller::set_fault(Fault fault) {
    std::lock_guard<std::mutex> lock(guard_);
    // Bytes queued before a change to NoAnswer can still be read; only new answers are held back.
    config_.fault = fault;
}

void Controller::set_handshake(std::uint8_t answer) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.handshake = answer;
}

void Controller::set_latency(unsigned ms) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.latency_ms = ms;
}

void Controller::set_refuse_commit(bool refuse) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.refuse_commit = refuse;
}

void Controller::refuse_commits_after(unsigned taken) {
    std::lock_guard<std::mutex> lock(guard_);
    // Counts from now and replaces what was left of an earlier limit; 0 refuses the very next
    // commit.
    commits_left_ = taken;
}

void Controller::set_writeback_polls(unsigned polls) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.writeback_polls = polls;
}

void Controller::set_dead_pin(unsigned gpio_pin, bool dead) {
    // Looked up before locking, because hardware_pin_of takes guard_ itself. The mark is kept by
    // hardware pin, not by GPIO number.
    const auto hardware = hardware_pin_of(gpio_pin);
    if (!hardware) return;
    std::lock_guard<std::mutex> lock(guard_);
    mark(dead_pins_, *hardware, dead);
}

void Controller::set_silent_command(std::uint8_t command, bool silent) {
    std::lock_guard<std::mutex> lock(guard_);
    silent_commands_.set(command, silent);
}

void Controller::silence_command_on_use(std::uint8_t command, unsigned nth) {
    std::lock_guard<std::mutex> lock(guard_);
    silent_commands_.set_on_use(command, nth);
}

void Controller::set_rejected_command(std::uint8_t command, bool rejected) {
    std::lock_guard<std::mutex> lock(guard_);
    // driver_write checks these before it hands the byte to write_port.
    rejected_commands_.set(command, rejected);
}

void Controller::reject_command_on_use(std::uint8_t command, unsigned nth) {
    std::lock_guard<std::mutex> lock(guard_);
    rejected_commands_.set_on_use(command, nth);
}

void Controller::set_gpio_level(unsigned gpio_pin, std::uint8_t level) {
    const auto hardware = hardware_pin_of(gpio_pin);
    if (!hardware) return;
    std::lock_guard<std::mutex> lock(guard_);
    // Only bit 0 is used, so 2 sets the level to 0. The direction is left alone, and this works on
    // an output pin too.
    pins_[*hardware].level = level & 1;
}

void Controller::set_acpi_ram(std::uint8_t address, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(guard_);
    acpi_[address] = value;
}

void Controller::set_hw_ram(std::uint8_t address, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(guard_);
    hw_[address] = value;
}

void Controller::set_eeprom(std::uint8_t address, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(guard_);
    // Stored directly, so the marks for failing, stuck or inverted bytes have no effect on it.
    eeprom_[address] = value;
}

void Controller::set_eeprom_byte_fails(std::uint8_t address, bool fails) {
    std::lock_guard<std::mutex> lock(guard_);
    mark(failing_eeprom_bytes_, address, fails);
}

void Controller::set_adc(std::uint8_t device_id, std::uint16_t raw) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.adc[device_id] = raw;
}

void Controller::set_tach(std::uint8_t device_id, std::vector<std::uint16_t> readings) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.tach[device_id] = std::move(readings);
    // The position belonged to the old list of readings, so it is dropped together with it.
    tach_next_.erase(device_id);
}

void Controller::set_current(const std::array<std::uint8_t, 5>& bytes) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.current = bytes;
}

void Controller::set_platform_text(const std::string& text) {
    std::lock_guard<std::mutex> lock(guard_);
    // Longer texts are cut to 50 characters without an error.
    config_.platform_text = text.substr(0, 50);
}

void Controller::set_platform_fails(bool fails) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.platform_fails = fails;
}

void Controller::set_driver_version(std::optional<std::array<std::uint32_t, 4>> version) {
    std::lock_guard<std::mutex> lock(guard_);
    config_.driver_version = version;
}

void Controller::set_eeprom_readback_fault(std::uint8_t address, bool differs) {
    std::lock_guard<std::mutex> lock(guard_);
    mark(readback_faults_, address, differs);
}

void Controller::set_eeprom_byte_stuck(std::uint8_t address, bool stuck) {
    std::lock_guard<std::mutex> lock(guard_);
    mark(stuck_eeprom_bytes_, address, stuck);
}

void Controller::set_refused_mailbox_command(std::uint8_t command, bool refused) {
    std::lock_guard<std::mutex> lock(guard_);
    refused_commands_.set(command, refused);
}

void Controller::refuse_mailbox_command_on_use(std::uint8_t command, unsigned nth) {
    std::lock_guard<std::mutex> lock(guard_);
    refused_commands_.set_on_use(command, nth);
}

std::optional<std::array<std::uint8_t, 256>> Controller::smbus_device(std::uint8_t channel,
                                                                      std::uint8_t slave) const {
    std::lock_guard<std::mutex> lock(guard_);
    const auto found = smbus_.find({channel, slave});
    if (found == smbus_.end()) return std::nullopt;
    std::array<std::uint8_t, 256> registers{};
    // Copies the first 256 registers only; the device's memory has to hold at least that many.
    std::copy_n(found->second.memory.begin(), registers.size(), registers.begin());
    return registers;
}

void Controller::set_mailbox_register(std::uint8_t offset, std::uint8_t value) {
    std::lock_guard<std::mutex> lock(guard_);
    // Offsets from 48 on are ignored, matching mailbox_register, which reads them as 0xFF.
    if (offset < mailbox_.size()) mailbox_[offset] = value;
}

void Controller::on_mailbox_command(std::uint8_t command, MailboxHandler handler) {
    std::lock_guard<std::mutex> lock(guard_);
    // One handler per command: a new one replaces the old.
    mailbox_handlers_[command] = std::move(handler);
}

void Controller::device_opened() {
    std::lock_guard<std::mutex> lock(guard_);
    ++open_devices_;
}

void Controller::device_closed() {
    std::lock_guard<std::mutex> lock(guard_);
    // Not checked against zero, so each call needs a device_opened before it.
    --open_devices_;
}

}  // namespace sim::ec
