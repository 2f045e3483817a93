#pragma once
// A serial line on the Qt loop: a tty device whose incoming bytes the serial reader collects on
// its own thread (so that lines keep the order in which their bytes came) and the runtime hands
// over here on the program's thread; bytes waiting to go out are written when the line can
// take them.

#include <QPointer>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "platform/serial_device.h"

class QObject;
class QSocketNotifier;

namespace gui {

class SerialReader;
class TtyLine;

class QtSerialPort {
  public:
    // nullptr (and the reason in `error`) when the device cannot be opened with these
    // settings. `reader` must outlive the port or be let go of with detach(). `hand_over_all`
    // hands what the reader holds, of every line, to the ports it came on in the order it came
    // (the runtime's own hand-over).
    static std::shared_ptr<QtSerialPort> open(const std::string& device_path,
                                              const platform::SerialSettings& settings,
                                              QObject* parent, SerialReader& reader,
                                              std::function<void()> hand_over_all,
                                              std::string* error = nullptr);
    ~QtSerialPort();
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    std::size_t pending_output() const;
    void set_receiver(platform::SerialDevice::Receiver receiver);
    // What came on the line and is not handed over yet (with the driver or the reader) is
    // read and handed over now, behind what came before it on the other lines: the program's
    // receive events keep the order in which the words came.
    void collect_input();
    void close();
    // Stops reading and watching the line (the program is ending, or the reader goes away);
    // the device stays until closed.
    void detach();
    // The line is gone (the reader saw it hang up, or a write failed for good): it is closed
    // and what waited to be sent is dropped. The program's serial control keeps its port
    // "open"; what it sends from now on goes nowhere, and its watchdogs end what waited.
    void line_gone();

    // The reader's id of this line (0 once detached or closed).
    int reader_line() const { return reader_line_; }
    // Bytes the reader collected from this line, on the program's thread, with the moment they
    // came on the runtime's clock.
    void hand_over(std::span<const std::uint8_t> bytes, platform::Millis arrived_ms);

  private:
    QtSerialPort() = default;
    void on_writable();
    void update_write_watch();
    // Closes the line when a write showed it gone.
    void close_if_lost();

    std::unique_ptr<TtyLine> line_;
    SerialReader* reader_ = nullptr;
    std::function<void()> hand_over_all_;
    int reader_line_ = 0;
    QPointer<QSocketNotifier> write_watch_;
    platform::SerialDevice::Receiver receiver_;
};

// What the program holds: closing it (or dropping it) closes the line.
class QtSerialHandle : public platform::SerialDevice {
  public:
    explicit QtSerialHandle(std::shared_ptr<QtSerialPort> port) : port_(std::move(port)) {}
    ~QtSerialHandle() override { port_->close(); }

    void write(std::span<const std::uint8_t> bytes) override { port_->write(bytes); }
    std::size_t pending_output() const override { return port_->pending_output(); }
    void set_receiver(Receiver receiver) override { port_->set_receiver(std::move(receiver)); }
    void collect_input() override { port_->collect_input(); }
    void close() override { port_->close(); }

  private:
    std::shared_ptr<QtSerialPort> port_;
};

}  // namespace gui
