#include "platform/output_path.h"

#include <memory>

#include "platform/config.h"
#include "platform/kelvra_library.h"
#include "platform/parport.h"
#include "platform/paths.h"

namespace platform {

namespace {

// The parallel port named by "parport" in zemtest.conf. Initialising claims the device; only
// the data register (one byte) can be written.
class ConfiguredParallelPort : public ParallelPortDriver {
  public:
    bool initialize() override {
        if (port_) return true;
        const auto& folder = drive_map().program_folder();
        port_ = ParallelPort::open(load_config(folder / kConfigFileName).parport);
        return port_ != nullptr;
    }
    bool set_port_val(std::uint16_t port, std::uint32_t value, int size) override {
        if (!port_ || port != kParallelDataPort || size != 1) return false;
        return port_->write_data(static_cast<std::uint8_t>(value & 0xFF));
    }
    void shutdown() override { port_.reset(); }

  private:
    std::unique_ptr<ParallelPort> port_;
};

}  // namespace

OutputProviders default_output_providers() {
    static KelvraLibrary board;
    static ConfiguredParallelPort port;
    return {&board, &port};
}

}  // namespace platform
