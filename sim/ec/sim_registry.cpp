#include "sim/ec/sim_registry.h"

#include <mutex>
#include <stdexcept>

#include "sim/ec/sim_driver.h"

namespace sim::ec {

namespace {

struct Registry {
    std::mutex guard;
    std::shared_ptr<Controller> controller;
    std::string configuration;
};

Registry& registry() {
    static auto* instance = new Registry();
    return *instance;
}

}  // namespace

Controller& install(const std::string& configuration) {
    const auto config = parse_config(configuration);
    if (!config) throw std::invalid_argument("invalid controller configuration: " + configuration);
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    r.controller = std::make_shared<Controller>(*config);
    r.configuration = configuration;
    return *r.controller;
}

std::shared_ptr<Controller> active_controller() {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    return r.controller;
}

void discard() {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    r.controller.reset();
    r.configuration.clear();
}

std::shared_ptr<Controller> controller_for(const std::string& configuration) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.guard);
    if (r.controller && r.configuration == configuration) return r.controller;
    const auto config = parse_config(configuration);
    if (!config) return nullptr;
    r.controller = std::make_shared<Controller>(*config);
    r.configuration = configuration;
    return r.controller;
}

}  // namespace sim::ec

// ---- C entry points: the library's back end and plain C programs use these ----

extern "C" boardlib::driver::DriverDevice* kelvra_ec_sim_open(const char* configuration) {
    try {
        auto controller = sim::ec::controller_for(configuration != nullptr ? configuration : "");
        if (!controller) return nullptr;
        return new sim::ec::SimDriver(std::move(controller));
    } catch (...) {
        return nullptr;
    }
}

// Levels of GPIO pins 0 to 7 as bits 0 to 7; -1 without a controller.
extern "C" int kelvra_ec_sim_gpio_levels(void) {
    const auto controller = sim::ec::active_controller();
    return controller ? controller->gpio_levels() : -1;
}

// Bit n set when GPIO pin n is an output; -1 without a controller.
extern "C" int kelvra_ec_sim_gpio_outputs(void) {
    const auto controller = sim::ec::active_controller();
    return controller ? controller->gpio_outputs() : -1;
}

// Raises the controller's interrupt; the number of registered events signalled, -1 without a
// controller.
extern "C" int kelvra_ec_sim_raise_interrupt(void) {
    const auto controller = sim::ec::active_controller();
    return controller ? controller->raise_interrupt() : -1;
}
