#pragma once
// A serial device with a seam after each read-in: it passes everything to the device it wraps
// and, once that has handed over what the line had brought (collect_input), runs the test's
// action. A test makes bytes arrive there, between the owner's read-in and what the owner does
// next with its input (the clearing of a port), at the same point every time.

#include <functional>
#include <memory>
#include <utility>

#include "platform/serial_device.h"

namespace test_support {

class ReadInSeam : public platform::SerialDevice {
  public:
    ReadInSeam(std::unique_ptr<platform::SerialDevice> device, std::function<void()> after_read_in)
        : device_(std::move(device)), after_read_in_(std::move(after_read_in)) {}

    void write(std::span<const std::uint8_t> bytes) override { device_->write(bytes); }
    std::size_t pending_output() const override { return device_->pending_output(); }
    void set_receiver(Receiver receiver) override { device_->set_receiver(std::move(receiver)); }
    void collect_input() override {
        device_->collect_input();
        if (after_read_in_) after_read_in_();
    }
    void close() override { device_->close(); }

  private:
    std::unique_ptr<platform::SerialDevice> device_;
    std::function<void()> after_read_in_;
};

}  // namespace test_support
