#pragma once
// The current board: answers the identity query, acknowledges the start pair of a test after
// measuring the interference, plays the excitation run (DC winding resistance, demagnetisation,
// excitation curve, at the excitation frequency the program set) and reports the polarity of the
// connected device.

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
    bool acknowledges_starts = true;     // false: the start pair goes unanswered

    // The excitation run.
    double dc_current_amps = 1.0;  // DC current through the winding
    double dc_check_ratio = 20.0;  // DC current over the check current (inductance of the load)
    int curve_points = 20;         // points of the excitation curve (highest first)
    std::int64_t demag_ms = 1500;  // demagnetisation, from its start to the curve
};

class CurrentBoard : public BoardModel {
  public:
    CurrentBoard(Rig& rig, CurrentBoardSettings settings = {});

    CurrentBoardSettings& settings() { return settings_; }

  protected:
    void on_command(float code, std::span<const float> params, std::int64_t now_ms) override;

  private:
    void acknowledge_start(std::int64_t now_ms);
    void set_excitation_frequency(std::span<const float> params);
    void start_excitation_run();
    void report_dc_check();
    void play_curve();
    void report_polarity();
    void drive_burden();
    void pt_ratio_ready();
    // The ratio stage: a regulation sample (before a step's level is corrected) or a step
    // sample with the step's done report, for the output level now driven.
    void report_ratio_sample(bool regulation);
    void stop();

    CurrentBoardSettings settings_;
    std::optional<std::int64_t> start_1_at_;  // time of CUR_INTERFERENCE_START_1
    bool dc_stage_ = false;                   // the DC stage of an excitation run is on
    // The frequency of the excitation run [Hz] last set; none: the core's rated frequency.
    std::optional<double> excitation_frequency_;
};

}  // namespace sim
