#pragma once
// A serial line over a tty device (a real port or a pty): raw mode, the line settings of the
// port, non-blocking. The owner calls pump() when the descriptor is readable (or writable while
// output waits); received bytes go to the receiver as they come.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>

#include "platform/serial_device.h"

struct termios;

namespace platform {

class TtySerialDevice : public SerialDevice {
  public:
    // Opens and configures the device; nullptr (and the reason in `error`) when either fails.
    static std::unique_ptr<TtySerialDevice> open(const std::string& path,
                                                 const SerialSettings& settings,
                                                 std::string* error = nullptr);
    ~TtySerialDevice() override;
    TtySerialDevice(const TtySerialDevice&) = delete;
    TtySerialDevice& operator=(const TtySerialDevice&) = delete;

    // Sends what it can at once and keeps the rest in order for later pump()/write()/drain().
    void write(std::span<const std::uint8_t> bytes) override;
    // Bytes not yet sent: our queue plus what the driver still holds.
    std::size_t pending_output() const override;
    void set_receiver(Receiver receiver) override { receiver_ = std::move(receiver); }
    // Reads everything the driver holds and hands it to the receiver (as pump() does).
    void collect_input() override { pump(); }
    // Sends what waits (bounded), then closes the descriptor.
    void close() override;

    int fd() const { return fd_; }
    bool is_open() const { return fd_ >= 0; }
    // The line is gone (a write or read failed for good: the adapter was pulled, the other end
    // of a pty closed). Its waiting bytes were dropped, later writes are dropped too, and the
    // owner should close it: a gone line reports itself ready for ever.
    bool line_lost() const { return lost_; }
    const std::string& path() const { return path_; }

    // Reads everything available and hands it to the receiver; sends queued output.
    // Returns how many bytes were received.
    std::size_t pump();
    // Hands queued bytes to the driver as far as it takes them, reading nothing (for an owner
    // that reads the line elsewhere).
    void send_queued() { flush_queue(); }
    // Waits up to `timeout_ms` until every written byte has left the driver; true when so.
    bool drain(int timeout_ms = 1000);
    // Bytes in our own queue only (not yet taken by the driver).
    std::size_t queued_output() const { return out_.size(); }

  private:
    TtySerialDevice(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    // Hands queued bytes to the driver as far as it takes them.
    void flush_queue();
    // One write to the driver; false when it takes nothing now (full, or the line is lost).
    bool write_some(const std::uint8_t* data, std::size_t size, std::size_t& written);
    void lose_line();

    int fd_;
    std::string path_;
    std::deque<std::uint8_t> out_;
    Receiver receiver_;
    bool lost_ = false;
};

// The speed constant of a baud rate for termios; false for a rate the driver has no constant for.
bool tty_speed(int baud, unsigned& speed);

// Puts a line into raw mode with the given settings (speed, parity, data and stop bits, no flow
// control, reads that never wait); false with the reason in `error` for settings a tty cannot do.
bool make_raw_line(termios& tio, const SerialSettings& settings, std::string* error = nullptr);

}  // namespace platform
