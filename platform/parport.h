#pragma once
// The parallel port through the kernel's user-space parallel-port driver (/dev/parportN): the
// port is claimed while open and its data lines are written directly.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/output_port.h"

namespace platform {

class ParallelPort : public OutputPort {
  public:
    static constexpr const char* kDefaultPath = "/dev/parport0";

    // Opens and claims the port; nullptr (and the reason in `error`) when there is no such
    // device or it cannot be claimed.
    static std::unique_ptr<ParallelPort> open(const std::string& path = kDefaultPath,
                                              std::string* error = nullptr);
    ~ParallelPort() override;
    ParallelPort(const ParallelPort&) = delete;
    ParallelPort& operator=(const ParallelPort&) = delete;

    bool write_data(std::uint8_t value) override;
    // Releases the port and closes the device; writes after this do nothing.
    void close();
    bool is_open() const { return fd_ >= 0; }

  private:
    explicit ParallelPort(int fd) : fd_(fd) {}

    int fd_;
};

}  // namespace platform
