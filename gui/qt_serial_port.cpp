#include "gui/qt_serial_port.h"

#include <QObject>
#include <QSocketNotifier>

#include "gui/serial_reader.h"
#include "gui/tty_line.h"

namespace gui {

std::shared_ptr<QtSerialPort> QtSerialPort::open(const std::string& device_path,
                                                 const platform::SerialSettings& settings,
                                                 QObject* parent, SerialReader& reader,
                                                 std::function<void()> hand_over_all,
                                                 std::string* error) {
    std::unique_ptr<TtyLine> line = TtyLine::open(device_path, settings, error);
    if (!line || line->fd() < 0) return nullptr;
    std::shared_ptr<QtSerialPort> port(new QtSerialPort());
    port->line_ = std::move(line);
    const int fd = port->line_->fd();
    port->reader_ = &reader;
    port->hand_over_all_ = std::move(hand_over_all);
    port->reader_line_ = reader.add(fd);
    port->write_watch_ = new QSocketNotifier(fd, QSocketNotifier::Write, parent);
    port->write_watch_->setEnabled(false);
    QtSerialPort* raw = port.get();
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
    close_if_lost();
}

std::size_t QtSerialPort::pending_output() const {
    return line_ ? line_->pending_output() : 0;
}

void QtSerialPort::set_receiver(platform::SerialDevice::Receiver receiver) {
    receiver_ = std::move(receiver);
}

void QtSerialPort::hand_over(std::span<const std::uint8_t> bytes, platform::Millis arrived_ms) {
    if (!line_ || !receiver_ || bytes.empty()) return;
    platform::SerialDevice::Receiver receiver = receiver_;  // the receiver may close the port
    receiver(bytes, arrived_ms);
}

void QtSerialPort::collect_input() {
    if (reader_ == nullptr) return;
    reader_->read_now(reader_line_);
    // This port may be closed by the hand-over (its line was found gone): nothing of it is
    // used afterwards.
    if (const std::function<void()> hand_over_all = hand_over_all_) hand_over_all();
}

void QtSerialPort::detach() {
    if (reader_ != nullptr) {
        reader_->remove(reader_line_);
        reader_ = nullptr;
        reader_line_ = 0;
    }
    hand_over_all_ = nullptr;
    // The notifier belongs to the runtime's context and captures this port by address: it is
    // switched off and cut loose at once, and deleted once control is back in the loop.
    if (QSocketNotifier* watch = write_watch_.data()) {
        watch->setEnabled(false);
        QObject::disconnect(watch, nullptr, nullptr, nullptr);
        watch->deleteLater();
    }
    write_watch_.clear();
}

void QtSerialPort::close() {
    detach();  // the reader lets go of the descriptor before it is closed
    receiver_ = nullptr;
    if (line_) {
        line_->close();
        line_.reset();
    }
}

void QtSerialPort::on_writable() {
    if (!line_) return;
    line_->send_queued();
    update_write_watch();
    close_if_lost();
}

void QtSerialPort::close_if_lost() {
    if (line_ && line_->line_lost()) line_gone();
}

void QtSerialPort::line_gone() {
    close();
}

void QtSerialPort::update_write_watch() {
    if (write_watch_ && line_) write_watch_->setEnabled(line_->queued_output() > 0);
}

}  // namespace gui
