#pragma once
// The waveform board: generates the test output. It keeps the output state in the rig, where
// the measuring boards see it.

#include "sim/boards/board_model.h"

namespace sim {

class WaveformBoard : public BoardModel {
  public:
    explicit WaveformBoard(Rig& rig);

  protected:
    void on_command(float code, std::span<const float> params, std::int64_t now_ms) override;

  private:
    void output_off();
    void pt_ratio_ready();
};

}  // namespace sim
