#pragma once
// A serial port on the virtual clock: records what the program writes (with the time), and lets
// a test or a simulated board make bytes arrive now or at a later virtual time.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "platform/serial_device.h"

namespace test_support {

class TestRuntime;

struct WrittenPiece {
    platform::Millis time;
    std::vector<std::uint8_t> bytes;
};

struct WrittenWord {
    platform::Millis time;  // time of the write that completed the word
    float value;
};

class VirtualSerialPort {
  public:
    using WriteHook =
        std::function<void(std::span<const std::uint8_t> bytes, platform::Millis time)>;

    VirtualSerialPort(TestRuntime& runtime, int com);
    ~VirtualSerialPort();
    VirtualSerialPort(const VirtualSerialPort&) = delete;
    VirtualSerialPort& operator=(const VirtualSerialPort&) = delete;

    int com() const { return com_; }
    bool is_open() const { return open_; }
    int open_count() const { return open_count_; }
    const std::vector<platform::SerialSettings>& opened_settings() const { return settings_; }

    // --- what the program wrote ---
    const std::vector<WrittenPiece>& written() const { return written_; }
    std::vector<std::uint8_t> written_bytes() const;
    // Written bytes taken 4 at a time as little-endian single floats; a short tail is left out.
    std::vector<WrittenWord> written_words() const;
    std::vector<float> written_values() const;
    void clear_written() { written_.clear(); }
    // Called after every write the program makes (a simulated board answers from here).
    void on_write(WriteHook hook) { hook_ = std::move(hook); }

    // --- what the line brings in ---
    // Hands bytes to the open device at once (no delivery of events: the gate decides that).
    void arrive(std::vector<std::uint8_t> bytes);
    void arrive_words(const std::vector<float>& words);
    // Schedules bytes to arrive at a virtual time (a time already past means now, at the
    // next step of the clock).
    void arrive_at(platform::Millis time, std::vector<std::uint8_t> bytes);
    void arrive_after(platform::Millis delay, std::vector<std::uint8_t> bytes);
    void arrive_words_after(platform::Millis delay, const std::vector<float>& words);
    // Bytes that arrived while no device was open: lost, as on a real line.
    std::size_t lost_bytes() const { return lost_; }
    // Bytes that have come on the line but wait with the device, as in a driver's queue while
    // the program is busy: the program has them only once it collects the line's input
    // (SerialDevice::collect_input). Bytes that arrive while some are held wait behind them.
    void hold(std::vector<std::uint8_t> bytes);
    void hold_at(platform::Millis time, std::vector<std::uint8_t> bytes);
    std::size_t held_bytes() const;

    // --- used by the runtime and its devices ---
    std::unique_ptr<platform::SerialDevice> open(const platform::SerialSettings& settings);
    void detach_runtime() { runtime_ = nullptr; }

  private:
    class Device;
    friend class Device;

    void record_write(std::span<const std::uint8_t> bytes);
    void device_closed();
    void hand_over_held();
    // Hands bytes that came at `arrived` to the device's owner.
    void hand_over(std::span<const std::uint8_t> bytes, platform::Millis arrived);
    platform::Millis now() const;

    TestRuntime* runtime_;
    int com_;
    bool open_ = false;
    int open_count_ = 0;
    std::vector<platform::SerialSettings> settings_;
    std::vector<WrittenPiece> written_;
    WriteHook hook_;
    platform::SerialDevice::Receiver receiver_;
    std::size_t lost_ = 0;
    // What waits with the device, as it came: when, and the bytes.
    std::vector<std::pair<platform::Millis, std::vector<std::uint8_t>>> held_;
    // The open device, if any; shared so that a device outliving the port stays harmless.
    std::shared_ptr<VirtualSerialPort*> link_;
};

std::vector<std::uint8_t> words_to_bytes(const std::vector<float>& words);

}  // namespace test_support
