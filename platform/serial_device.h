#pragma once
// A serial line as the serial control sees it: bytes out, bytes in, nothing else.
// Back ends: a tty device (platform/serial), a virtual port fed by a simulator (tests).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/millis.h"

namespace platform {

struct SerialSettings {
    int baud = 19200;
    char parity = 'n';  // 'n', 'e', 'o'
    int data_bits = 8;
    int stop_bits = 1;

    // Parses a settings text such as "19200,n,8,1"; returns false when it is not one.
    static bool parse(const std::string& text, SerialSettings& out);
};

class SerialDevice {
  public:
    // `arrived_ms`: when the bytes came on the line, on the runtime's clock (Runtime::now_ms),
    // as closely as the device can tell (when it read them): whether the bytes of a word
    // followed each other at the line's pace can be told from it.
    using Receiver = std::function<void(std::span<const std::uint8_t> bytes, Millis arrived_ms)>;

    virtual ~SerialDevice() = default;

    // Queues bytes for sending. Bytes handed over here are never dropped by the device.
    virtual void write(std::span<const std::uint8_t> bytes) = 0;

    // Bytes written but not yet on the line.
    virtual std::size_t pending_output() const = 0;

    // Called with every piece of bytes as it arrives (not gated: this is the driver's buffer
    // filling, the receive events are posted by the serial control).
    virtual void set_receiver(Receiver receiver) = 0;

    // Hands to the receiver, now, everything that has come in on the line and not yet been
    // handed over (what the driver or a reader holds), so that the owner can look at it. There
    // is no way to drop what the line brought: an owner that empties its input reads it in here
    // and drops it itself, so that a byte arriving meanwhile is never thrown away unseen. A
    // device that hands every byte over at once has nothing to hand.
    virtual void collect_input() {}

    virtual void close() = 0;
};

}  // namespace platform
