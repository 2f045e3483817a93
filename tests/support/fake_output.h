#pragma once
// Recording stand-ins for the two output paths: the board library and the parallel-port
// driver. Both write into one log, so that a test sees the order of the calls across them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/output_path.h"
#include "vb/vb.h"

namespace test_support {

// One call: "init", "direction", "level", "uninit" (board library; a, b, c the id, mask and
// value) or "port-init", "port", "port-shutdown" (parallel port; a the port, b the value, c the
// width).
struct OutputCall {
    std::string what;
    std::uint32_t a = 0, b = 0, c = 0;
    bool operator==(const OutputCall&) const = default;
};

class FakeBoardLibrary : public platform::BoardLibrary {
  public:
    explicit FakeBoardLibrary(std::vector<OutputCall>& log) : log_(log) {}

    platform::EApiStatus init_status = 0;
    std::optional<int> init_error;       // run-time error of the first call (missing library)
    std::optional<int> direction_error;  // a function the library lacks
    std::function<void()> on_uninitialize;
    std::function<void(std::uint32_t level)> on_level;  // after a level is recorded
    // The status a level write answers with (after `on_level`); success when unset.
    std::function<platform::EApiStatus(std::uint32_t level)> level_status;

    platform::EApiStatus lib_initialize() override {
        if (init_error) vb::raise(*init_error);
        log_.push_back({"init"});
        return init_status;
    }
    platform::EApiStatus gpio_set_direction(std::uint32_t id, std::uint32_t mask,
                                            std::uint32_t direction) override {
        if (direction_error) vb::raise(*direction_error);
        log_.push_back({"direction", id, mask, direction});
        return 0;
    }
    platform::EApiStatus gpio_set_level(std::uint32_t id, std::uint32_t mask,
                                        std::uint32_t level) override {
        log_.push_back({"level", id, mask, level});
        if (on_level) on_level(level);
        return level_status ? level_status(level) : platform::kEApiSuccess;
    }
    platform::EApiStatus lib_uninitialize() override {
        if (on_uninitialize) on_uninitialize();
        log_.push_back({"uninit"});
        return 0;
    }

  private:
    std::vector<OutputCall>& log_;
};

class FakeParallelPort : public platform::ParallelPortDriver {
  public:
    explicit FakeParallelPort(std::vector<OutputCall>& log) : log_(log) {}

    bool present = true;

    bool initialize() override {
        log_.push_back({"port-init"});
        return present;
    }
    bool set_port_val(std::uint16_t port, std::uint32_t value, int size) override {
        log_.push_back({"port", port, value, static_cast<std::uint32_t>(size)});
        return true;
    }
    void shutdown() override { log_.push_back({"port-shutdown"}); }

  private:
    std::vector<OutputCall>& log_;
};

}  // namespace test_support
