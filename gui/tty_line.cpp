#include "gui/tty_line.h"

#include "platform/serial_tty.h"

namespace gui {

namespace {

class TtyDeviceLine : public TtyLine {
  public:
    explicit TtyDeviceLine(std::unique_ptr<platform::TtySerialDevice> device)
        : device_(std::move(device)) {}

    int fd() const override { return device_->fd(); }
    void send_queued() override { device_->send_queued(); }
    void write(std::span<const std::uint8_t> bytes) override { device_->write(bytes); }
    std::size_t pending_output() const override { return device_->pending_output(); }
    std::size_t queued_output() const override { return device_->queued_output(); }
    bool line_lost() const override { return device_->line_lost(); }
    void close() override { device_->close(); }

  private:
    std::unique_ptr<platform::TtySerialDevice> device_;
};

}  // namespace

std::unique_ptr<TtyLine> TtyLine::open(const std::string& device_path,
                                       const platform::SerialSettings& settings,
                                       std::string* error) {
    auto device = platform::TtySerialDevice::open(device_path, settings, error);
    if (!device) return nullptr;
    return std::make_unique<TtyDeviceLine>(std::move(device));
}

}  // namespace gui
