#pragma once
// A serial line on the Qt loop: a tty device watched by socket notifiers. When bytes arrive the
// device reads them into its receiver (the serial control, which posts its own gated receive
// events) and the runtime is asked for a delivery; bytes waiting to go out are written when
// the line can take them.

#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "platform/serial_device.h"

class QObject;
class QSocketNotifier;

namespace gui {

class TtyLine;

class QtSerialPort {
  public:
    // nullptr when the device cannot be opened with these settings.
    static std::shared_ptr<QtSerialPort> open(const std::string& device_path,
                                              const platform::SerialSettings& settings,
                                              QObject* parent, std::function<void()> arrived);
    ~QtSerialPort();
    QtSerialPort(const QtSerialPort&) = delete;
    QtSerialPort& operator=(const QtSerialPort&) = delete;

    void write(std::span<const std::uint8_t> bytes);
    std::size_t pending_output() const;
    void set_receiver(platform::SerialDevice::Receiver receiver);
    void close();
    // Stops watching the line (the program is ending); the device stays until closed.
    void detach();

  private:
    QtSerialPort() = default;
    void on_readable();
    void on_writable();
    void update_write_watch();

    std::unique_ptr<TtyLine> line_;
    QPointer<QSocketNotifier> read_watch_;
    QPointer<QSocketNotifier> write_watch_;
    std::function<void()> arrived_;
};

// What the program holds: closing it (or dropping it) closes the line.
class QtSerialHandle : public platform::SerialDevice {
  public:
    explicit QtSerialHandle(std::shared_ptr<QtSerialPort> port) : port_(std::move(port)) {}
    ~QtSerialHandle() override { port_->close(); }

    void write(std::span<const std::uint8_t> bytes) override { port_->write(bytes); }
    std::size_t pending_output() const override { return port_->pending_output(); }
    void set_receiver(Receiver receiver) override { port_->set_receiver(std::move(receiver)); }
    void close() override { port_->close(); }

  private:
    std::shared_ptr<QtSerialPort> port_;
};

}  // namespace gui
