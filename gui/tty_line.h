#pragma once
// The host's serial device as the Qt port needs it: a file descriptor that the serial reader
// reads, and the writing side (queued bytes go to the line as it takes them).

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/serial_device.h"

namespace gui {

class TtyLine {
  public:
    virtual ~TtyLine() = default;
    static std::unique_ptr<TtyLine> open(const std::string& device_path,
                                         const platform::SerialSettings& settings,
                                         std::string* error = nullptr);

    virtual int fd() const = 0;
    virtual void send_queued() = 0;
    virtual void write(std::span<const std::uint8_t> bytes) = 0;
    virtual std::size_t pending_output() const = 0;  // also what the driver still holds
    virtual std::size_t queued_output() const = 0;   // what waits for the line to take it
    virtual bool line_lost() const = 0;              // a write failed for good: the line is gone
    virtual void close() = 0;
};

}  // namespace gui
