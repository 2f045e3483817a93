#include "boardlib/driver/device_node.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <fstream>
#include <utility>

namespace boardlib::driver {

namespace {

class DeviceNode final : public DriverDevice {
  public:
    DeviceNode(int fd, std::string interrupt_listing)
        : fd_(fd), interrupt_listing_(std::move(interrupt_listing)) {}
    ~DeviceNode() override { ::close(fd_); }
    DeviceNode(const DeviceNode&) = delete;
    DeviceNode& operator=(const DeviceNode&) = delete;

    bool control(std::uint32_t code, void* buffer, std::uint32_t /*in_size*/,
                 std::uint32_t /*out_size*/) override {
        // The driver knows each request's buffer size from its code.
        int result = 0;
        do {
            result = ::ioctl(fd_, static_cast<unsigned long>(code), buffer);
        } while (result < 0 && errno == EINTR);
        return result >= 0;
    }

    void pause_ms(std::uint32_t ms) override { sleep_ms(ms); }

    bool version(std::array<std::uint32_t, 4>& parts) override {
        return read_module_version(DRIVER_VERSION_PATH, parts);
    }

    bool interrupt_number(std::uint32_t& irq) override {
        const auto found = controller_interrupt_from_file(interrupt_listing_);
        if (!found) return false;
        irq = *found;
        return true;
    }

  private:
    int fd_;
    std::string interrupt_listing_;
};

}  // namespace

void sleep_ms(std::uint32_t ms) {
    timespec delay{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (::nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
}

bool read_module_version(const std::string& path, std::array<std::uint32_t, 4>& parts) {
    std::ifstream file(path);
    std::string text;
    if (!file || !std::getline(file, text)) return false;
    std::array<std::uint32_t, 4> read{};
    std::size_t part = 0, digits = 0;
    for (const char c : text) {
        if (c == '.' && digits > 0 && part + 1 < read.size()) {
            ++part;
            digits = 0;
            continue;
        }
        if (c < '0' || c > '9' || digits == 10) return false;
        const std::uint64_t value = std::uint64_t{read[part]} * 10 + static_cast<unsigned>(c - '0');
        if (value > 0xFFFFFFFFu) return false;
        read[part] = static_cast<std::uint32_t>(value);
        ++digits;
    }
    if (part + 1 != read.size() || digits == 0) return false;
    parts = read;
    return true;
}

std::unique_ptr<DriverDevice> open_device_node(const std::string& path,
                                               const std::string& interrupt_listing) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return nullptr;
    return std::make_unique<DeviceNode>(fd, interrupt_listing);
}

}  // namespace boardlib::driver
