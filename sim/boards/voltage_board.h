#pragma once
// The voltage board: measures voltages on request and answers each request with its marker
// code and the value.

#include "sim/boards/board_model.h"

namespace sim {

class VoltageBoard : public BoardModel {
  public:
    explicit VoltageBoard(Rig& rig);

    // Reading of an input with no signal on it (offset and noise of the measurement).
    static constexpr float kNoSignalVolts = 0.0015f;

  protected:
    void on_command(float code, std::span<const float> params, std::int64_t now_ms) override;

  private:
    float secondary_volts() const;     // on the driven (secondary) side
    float primary_volts() const;       // on the sensed (primary) side
    float burden_volts() const;        // across the burden while the burden test drives it
    float pt_secondary_volts() const;  // PT secondary while the PT primary is driven
    double winding_ohm() const;        // the winding the DC stage measures
    void answer(float marker, float value);
};

}  // namespace sim
