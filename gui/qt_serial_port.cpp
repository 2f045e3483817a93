#include "gui/qt_serial_port.h"

#include <QObject>
#include <QSocketNotifier>

#include "gui/tty_line.h"

namespace gui {

std::shared_ptr<QtSerialPort> QtSerialPort::open(const std::string& device_path,
                                                 const platform::SerialSettings& settings,
                                                 QObject* parent, std::function<void()> arrived) {
    std::unique_ptr<TtyLine> line = TtyLine::open(device_path, settings);
    if (!line || line->fd() < 0) return nullptr;
    std::shared_ptr<QtSerialPort> port(new QtSerialPort());
    port->line_ = std::move(line);
    port->arrived_ = std::move(arrived);
    const int fd = port->line_->fd();
    port->read_watch_ = new QSocketNotifier(fd, QSocketNotifier::Read, parent);
    port->write_watch_ = new QSocketNotifier(fd, QSocketNotifier::Write, parent);
    port->write_watch_->setEnabled(false);
    QtSerialPort* raw = port.get();
    QObject::connect(port->read_watch_, &QSocketNotifier::activated, port->read_watch_,
                     [raw] { raw->on_readable(); });
    QObject::connect(port->write_watch_, &QSocketNotifier::activated, port->write_watch_,
                     [raw] { raw->on_writable(); });
    return port;
}

QtSerialPort::~QtSerialPort() {
    close();
}

void QtSerialPort::write(std::span<const std::uint8_t> bytes) {
    if (!line_) return;
    line_->write(bytes);
    update_write_watch();
}

std::size_t QtSerialPort::pending_output() const {
    return line_ ? line_->pending_output() : 0;
}

void QtSerialPort::set_receiver(platform::SerialDevice::Receiver receiver) {
    if (line_) line_->set_receiver(std::move(receiver));
}

void QtSerialPort::detach() {
    // The notifiers belong to the runtime's context and capture this port by address: they are
    // switched off and cut loose at once, and deleted once control is back in the loop.
    for (QSocketNotifier* watch : {read_watch_.data(), write_watch_.data()}) {
        if (watch == nullptr) continue;
        watch->setEnabled(false);
        QObject::disconnect(watch, nullptr, nullptr, nullptr);
        watch->deleteLater();
    }
    read_watch_.clear();
    write_watch_.clear();
}

void QtSerialPort::close() {
    detach();
    if (line_) {
        line_->close();
        line_.reset();
    }
}

void QtSerialPort::on_readable() {
    if (!line_) return;
    line_->pump();
    update_write_watch();
    if (arrived_) arrived_();
}

void QtSerialPort::on_writable() {
    if (!line_) return;
    line_->pump();
    update_write_watch();
}

void QtSerialPort::update_write_watch() {
    if (write_watch_ && line_) write_watch_->setEnabled(line_->queued_output() > 0);
}

}  // namespace gui
