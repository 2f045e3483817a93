#pragma once
// The simulated embedded controller at port level: the index/data ports 0x29A/0x299 with their
// status bits, the mailbox ports 0x29E/0x29F (and, on command-port controllers, the mailbox
// reached through commands 0x50+/0xA0+), the ACPI, HW and extend RAM, the item table, the board
// EEPROM and its configuration block, GPIO pins, PWM outputs, the PCI configuration ports and a
// little physical memory. Time is the controller's own clock, advanced by the library's pauses
// (never by real sleeping). Every public member is safe to call from several threads.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "sim/ec/command_faults.h"
#include "sim/ec/port_trace.h"
#include "sim/ec/sim_config.h"
#include "sim/ec/slave_device.h"

namespace sim::ec {

struct GpioPin {
    std::uint8_t setting = 0x80;  // bits 7-6: 10 input, 01 output; bits 5-0 kept
    std::uint8_t level = 0;
};

// A settings commit as the controller took it: its code, when, and HW and ACPI RAM at that
// moment.
struct CommitRecord {
    std::uint8_t code = 0;
    std::uint64_t at_ms = 0;
    std::array<std::uint8_t, 256> hw{};
    std::array<std::uint8_t, 256> acpi{};
};

// The watchdog as the controller runs it (its stage registers live in HW RAM 0x58 to 0x63).
struct WatchdogActivity {
    bool running = false;
    unsigned starts = 0;
    unsigned stops = 0;
    unsigned triggers = 0;
};

// The items of the simulated board: a battery converter, a fan, then GPIO pins 0 to n-1 (device
// ids 0x10 + n on hardware pins 0x47 - n), cut to `config.items` entries.
std::vector<Item> board_items(const SimConfig& config);

class Controller {
  public:
    explicit Controller(const SimConfig& config);
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // ---- the ports, as the driver reaches them (recorded in the trace) ----
    std::uint32_t read_port(std::uint16_t port, unsigned width);
    void write_port(std::uint16_t port, std::uint32_t value, unsigned width);
    // The driver's controller byte requests, each with the driver's own handshake: false when
    // the controller does not take the byte or no output byte comes.
    bool driver_write(std::uint16_t port, std::uint8_t byte);
    bool driver_read_data(std::uint32_t& value);
    std::uint32_t read_memory(std::uint32_t address);
    void write_memory(std::uint32_t address, std::uint32_t value);
    // The driver's physical-memory requests fail while this is set (fault=memory).
    bool memory_requests_fail() const;
    void set_memory_fails(bool fails);

    // ---- the controller's clock ----
    void advance(std::uint32_t ms);
    std::uint64_t now_ms() const;

    // ---- inspection ----
    SimConfig config() const;
    PortTrace& trace() { return trace_; }
    std::vector<PortOp> operations() const { return trace_.operations(); }
    void clear_trace() { trace_.clear(); }
    // Level (0/1) of GPIO pin n, -1 when the board has no such pin.
    int gpio_level(unsigned pin) const;
    bool gpio_is_output(unsigned pin) const;
    std::uint8_t gpio_levels() const;   // bit n = level of pin n
    std::uint8_t gpio_outputs() const;  // bit n = pin n is an output
    std::optional<std::uint8_t> hardware_pin_of(unsigned gpio_pin) const;
    std::uint8_t acpi_ram(std::uint8_t address) const;
    std::uint8_t hw_ram(std::uint8_t address) const;
    std::uint8_t extend_ram(std::uint8_t address) const;
    std::array<std::uint8_t, 256> eeprom() const;
    std::array<std::uint8_t, 16> config_block() const;
    std::vector<std::uint8_t> commits() const;  // commit codes taken
    std::vector<CommitRecord> commit_log() const;
    // Duty of the PWM output on a hardware pin (0 when never written).
    std::uint8_t pwm_duty(std::uint8_t pin) const;
    WatchdogActivity watchdog() const;
    std::uint8_t mailbox_register(std::uint8_t offset) const;
    int open_devices() const;

    // ---- set-up and fault injection ----
    void set_items(std::vector<Item> items);
    void set_fault(Fault fault);
    void set_handshake(std::uint8_t answer);
    void set_latency(unsigned ms);
    void set_refuse_commit(bool refuse);
    // From now on the controller takes `taken` more commits and refuses every one after them.
    void refuse_commits_after(unsigned taken);
    void set_writeback_polls(unsigned polls);
    // A GPIO pin whose hardware pin no longer answers its selection.
    void set_dead_pin(unsigned gpio_pin, bool dead);
    // An index-port command that the controller takes (with its data bytes) but neither carries
    // out nor answers; on the command-port controller also one of its mailbox register commands
    // (0xA0 + register: the read is never answered; 0x50 + register: the value is never taken,
    // the input buffer staying full for 200 ms).
    void set_silent_command(std::uint8_t command, bool silent);
    // The same on the command's nth use from now only (1: the next one); set again for another
    // use, each counted from when it is set.
    void silence_command_on_use(std::uint8_t command, unsigned nth);
    // An index-port command byte that the controller does not take: the driver's write of it
    // fails. Always, or on its nth use from now only.
    void set_rejected_command(std::uint8_t command, bool rejected);
    void reject_command_on_use(std::uint8_t command, unsigned nth);
    void set_gpio_level(unsigned gpio_pin, std::uint8_t level);
    void set_acpi_ram(std::uint8_t address, std::uint8_t value);
    void set_hw_ram(std::uint8_t address, std::uint8_t value);
    void set_eeprom(std::uint8_t address, std::uint8_t value);
    // An EEPROM byte whose index-port access ends without the "done" result.
    void set_eeprom_byte_fails(std::uint8_t address, bool fails);
    void set_mailbox_register(std::uint8_t offset, std::uint8_t value);
    // Readings of the converter inputs, tachometers and current sensor (see SimConfig).
    void set_adc(std::uint8_t device_id, std::uint16_t raw);
    void set_tach(std::uint8_t device_id, std::vector<std::uint16_t> readings);
    void set_current(const std::array<std::uint8_t, 5>& bytes);
    void set_platform_text(const std::string& text);
    void set_platform_fails(bool fails);
    void set_driver_version(std::optional<std::array<std::uint32_t, 4>> version);
    // An EEPROM byte that keeps the inverse of what is written to it.
    void set_eeprom_readback_fault(std::uint8_t address, bool differs);
    // An EEPROM byte that keeps what it holds whatever is written to it.
    void set_eeprom_byte_stuck(std::uint8_t address, bool stuck);
    // A mailbox command answered with a refusal (a failed status): always, or on its nth use
    // from now only (1: the next one).
    void set_refused_mailbox_command(std::uint8_t command, bool refused);
    void refuse_mailbox_command_on_use(std::uint8_t command, unsigned nth);
    // Registers of a device on a mailbox SMBus channel; nullopt when there is no such device.
    std::optional<std::array<std::uint8_t, 256>> smbus_device(std::uint8_t channel,
                                                              std::uint8_t slave) const;
    // `count` bytes of a device from `address` on (devices with two-byte offsets included);
    // nullopt when there is no such device. The chipset SMBus's devices likewise.
    std::optional<std::vector<std::uint8_t>> smbus_device_bytes(std::uint8_t channel,
                                                                std::uint8_t slave,
                                                                std::uint16_t address,
                                                                unsigned count) const;
    std::optional<std::vector<std::uint8_t>> chipset_device_bytes(std::uint8_t slave,
                                                                  std::uint16_t address,
                                                                  unsigned count) const;
    // The register block's channel: the one selected last, and those whose I2C is enabled.
    std::optional<std::uint8_t> selected_channel() const;
    std::set<std::uint8_t> enabled_channels() const;
    // A channel's clock: speed code, and the kHz value that goes with code 0.
    std::pair<std::uint8_t, std::uint8_t> smbus_clock(std::uint8_t channel) const;
    // The read of the protocol register at which a register-block transfer is over (0: never).
    void set_smbus_done(unsigned read);
    // A chipset SMBus request (driver function, 0 for any) that fails `times` more times.
    void set_chipset_fail(std::uint32_t function, unsigned times);
    // The driver's chipset SMBus request: the transfer record in `buffer` (`in_size` bytes in,
    // at most `out_size` back). Recorded in the trace. False when the request is malformed.
    bool chipset_smbus(std::uint32_t code, void* buffer, std::uint32_t in_size,
                       std::uint32_t out_size);
    // Answers a mailbox command with a handler of the test's own: it sees the registers and
    // returns the status for register 1.
    using MailboxHandler = std::function<std::uint8_t(std::array<std::uint8_t, 48>&)>;
    void on_mailbox_command(std::uint8_t command, MailboxHandler handler);

    void device_opened();
    void device_closed();

    // ---- the controller's interrupt ----
    // An open device's registered event (an eventfd the controller keeps its own duplicate of);
    // a new registration of the same device replaces the old one, closing the device drops it.
    void attach_interrupt_event(const void* device, int event_fd);
    void detach_interrupt_event(const void* device);
    // Raises the controller's interrupt: adds 1 to every registered event. Returns how many
    // events were signalled.
    int raise_interrupt();
    int interrupt_events() const;

  private:
    // The tables of index-port and mailbox commands (index_commands.cpp, mailbox_commands.cpp).
    friend struct IndexCommands;
    friend struct MailboxCommands;

    // Called with guard_ held.
    void answer(std::uint8_t byte);
    bool output_ready() const;
    std::uint8_t status_byte() const;
    std::uint8_t read_data_port();
    void write_command_port(std::uint8_t command);
    void write_data_port(std::uint8_t byte);
    void run_index_command(std::uint8_t command, const std::vector<std::uint8_t>& data);
    void write_mailbox_register(std::uint8_t offset, std::uint8_t value);
    std::uint8_t read_mailbox_register(std::uint8_t offset);
    void settle_mailbox();
    void run_mailbox_command(std::uint8_t command);
    std::uint8_t run_smbus(std::uint8_t protocol);
    std::optional<SlaveAccess> slave_on(std::uint8_t channel, std::uint8_t slave);
    // HW-RAM as the controller serves it: the SMBus register block lives in 0x00 to 0x2B.
    std::uint8_t read_hw(std::uint8_t address);
    void write_hw(std::uint8_t address, std::uint8_t value);
    std::uint8_t run_register_block(std::uint8_t protocol);
    // Index commands 0x8A, 0x8C and 0x8D: the answer to the pin.
    std::uint8_t run_channel_command(std::uint8_t command, std::uint8_t pin);
    // Mailbox commands 0x34 and 0x35; false for other commands.
    bool run_clock_command(std::uint8_t command);
    std::pair<std::uint8_t, std::uint8_t> clock_of(std::uint8_t channel) const;
    void chipset_transfer(std::uint32_t function, std::uint8_t* record, std::uint32_t size);
    bool answer_reading(std::uint8_t device_id);
    void answer_thermal_zone(std::uint8_t zone);
    const Item* item_of_device(std::uint8_t device_id) const;
    const Item* item_on_pin(std::uint8_t pin) const;
    std::uint16_t adc_raw(std::uint8_t device_id) const;
    std::uint16_t next_tach(std::uint8_t device_id);
    void store_eeprom(std::uint8_t address, std::uint8_t value);
    GpioPin* gpio_by_hardware_pin(std::uint8_t pin);
    GpioPin* gpio_by_device_id(std::uint8_t device_id);
    const GpioPin* gpio_by_number(unsigned gpio_pin) const;
    std::uint32_t pci_read() const;
    void record_commit(std::uint8_t code);
    // A commit now would be refused (refuse_commit, or no commit left to take).
    bool commit_refused() const;
    bool pwm_channel(std::uint8_t pin) const;
    const Item* pwm_device(std::uint8_t device_id) const;
    void run_watchdog(std::uint8_t sub_function);
    void run_fan_command(std::uint8_t command, std::uint8_t parameter);

    mutable std::mutex guard_;
    SimConfig config_;
    PortTrace trace_;
    std::uint64_t now_ = 0;

    // index port
    std::optional<std::uint8_t> command_;
    std::vector<std::uint8_t> command_data_;
    std::deque<std::pair<std::uint64_t, std::uint8_t>> output_;  // ready time, byte
    std::uint8_t last_data_ = 0;
    std::optional<std::uint8_t> command_register_write_;

    // mailbox
    std::array<std::uint8_t, 48> mailbox_{};
    std::uint8_t mailbox_index_ = 0;
    bool mailbox_busy_ = false;
    std::uint64_t mailbox_done_at_ = 0;
    std::map<std::uint8_t, MailboxHandler> mailbox_handlers_;

    // memory
    std::array<std::uint8_t, 256> acpi_{};
    std::array<std::uint8_t, 256> hw_{};
    std::array<std::uint8_t, 256> extend_{};
    std::array<std::uint8_t, 256> eeprom_{};
    std::array<std::uint8_t, 256> buffer_ram_{};
    std::array<std::uint8_t, 16> config_block_{};
    std::map<std::uint32_t, std::uint32_t> memory_;
    std::uint32_t pci_address_ = 0;

    // board
    std::vector<Item> items_;
    std::map<std::uint8_t, GpioPin> pins_;  // by hardware pin
    std::set<std::uint8_t> dead_pins_;      // hardware pins
    CommandFaults silent_commands_;         // index-port (and mailbox register) commands
    CommandFaults rejected_commands_;       // index-port command bytes not taken
    CommandFaults refused_commands_;        // mailbox commands
    std::uint64_t input_full_until_ = 0;    // a mailbox register write whose value is not taken
    std::set<std::uint8_t> failing_eeprom_bytes_;
    std::set<std::uint8_t> readback_faults_;  // EEPROM bytes that keep the inverse
    std::set<std::uint8_t> stuck_eeprom_bytes_;
    std::map<std::pair<std::uint8_t, std::uint8_t>, SlaveDevice> smbus_;
    std::uint16_t eeprom_pointer_ = 0;
    std::map<std::uint8_t, SlaveDevice> chipset_;
    std::map<std::uint32_t, unsigned> chipset_fail_;
    // register block
    std::optional<std::uint8_t> selected_channel_;
    std::set<std::uint8_t> enabled_channels_;
    bool block_busy_ = false;
    unsigned protocol_reads_ = 0;
    std::uint8_t block_status_ = 0;
    std::map<std::uint8_t, std::size_t> tach_next_;
    std::uint8_t selected_input_ = 0xFF;  // hardware pin of the selected converter input
    std::uint8_t selected_pin_ = 0xFF;
    std::uint8_t selected_item_ = 0;
    std::uint8_t selected_pwm_ = 0xFF;
    std::map<std::uint8_t, std::uint8_t> pwm_duty_;  // by hardware pin
    std::uint8_t eeprom_index_ = 0;
    std::uint8_t config_index_ = 0;
    bool data_indexed_ = true;  // the last EEPROM index set was a data byte's
    unsigned writeback_left_ = 0;
    std::vector<std::uint8_t> commits_;
    std::vector<CommitRecord> commit_log_;
    std::optional<unsigned> commits_left_;  // commits still taken; none: no limit
    WatchdogActivity watchdog_;
    std::map<const void*, int> interrupt_events_;  // by device
    int open_devices_ = 0;
};

}  // namespace sim::ec
