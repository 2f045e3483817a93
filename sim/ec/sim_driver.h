#pragma once
// The driver in front of the simulated controller: takes the library's control codes and turns
// them into port operations on the controller, completing the controller's byte handshake as
// the real driver does. Pauses run the controller's clock instead of sleeping.

#include <memory>

#include "boardlib/driver/driver_contract.h"
#include "sim/ec/controller.h"

namespace sim::ec {

class SimDriver final : public boardlib::driver::DriverDevice {
  public:
    explicit SimDriver(std::shared_ptr<Controller> controller);
    ~SimDriver() override;
    SimDriver(const SimDriver&) = delete;
    SimDriver& operator=(const SimDriver&) = delete;

    bool control(std::uint32_t code, void* buffer, std::uint32_t in_size,
                 std::uint32_t out_size) override;
    void pause_ms(std::uint32_t ms) override;
    bool version(std::array<std::uint32_t, 4>& parts) override;
    bool interrupt_number(std::uint32_t& irq) override;

  private:
    bool register_event(const void* buffer, std::uint32_t in_size);
    bool exchange(std::uint32_t code, boardlib::driver::DriverExchange& record);

    std::shared_ptr<Controller> controller_;
};

}  // namespace sim::ec
