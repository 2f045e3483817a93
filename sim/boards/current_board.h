#pragma once
// The current board: answers the identity query, acknowledges the start pair of a test after
// measuring the interference, and reports the polarity of the connected device.

#include <cstdint>
#include <optional>

#include "sim/boards/board_model.h"

namespace sim {

struct CurrentBoardSettings {
    // Word sent after CUR_MODEL_REPLY (a model code, or any value); none: the query goes
    // unanswered.
    std::optional<float> model_word = static_cast<float>(zlink::MODEL_FULL);
    std::int64_t identity_reply_ms = 20;
    float interference_volts = 0.0021f;  // first word after CUR_INTERFERENCE_DONE
    float interference_amps = 0.0003f;   // second word
};

class CurrentBoard : public BoardModel {
  public:
    CurrentBoard(Rig& rig, CurrentBoardSettings settings = {});

    CurrentBoardSettings& settings() { return settings_; }

  protected:
    void on_command(float code, std::span<const float> params, std::int64_t now_ms) override;

  private:
    void acknowledge_start(std::int64_t now_ms);
    void report_polarity();
    void drive_burden();
    void pt_ratio_ready();
    // The ratio stage: a regulation sample (before a step's level is corrected) or a step
    // sample with the step's done report, for the output level now driven.
    void report_ratio_sample(bool regulation);
    void stop();

    CurrentBoardSettings settings_;
    std::optional<std::int64_t> start_1_at_;  // time of CUR_INTERFERENCE_START_1
};

}  // namespace sim
