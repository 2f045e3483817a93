#pragma once
// Common firmware frame of a measurement board: it reads link words, collects the parameter
// words that follow a command, hands complete commands to the board, and applies the board's
// fault script to what it sends.

#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "link/link_codes.h"
#include "sim/boards/fault_script.h"
#include "sim/boards/rig.h"
#include "sim/boards/word_sink.h"

namespace sim {

class BoardModel {
  public:
    BoardModel(zlink::Board id, Rig& rig);
    virtual ~BoardModel() = default;
    BoardModel(const BoardModel&) = delete;
    BoardModel& operator=(const BoardModel&) = delete;

    zlink::Board id() const { return id_; }

    // The line the board sends on; nullptr: what it says goes nowhere.
    void attach(WordSink* sink) { sink_ = sink; }
    void set_faults(FaultScript faults);
    const FaultScript& faults() const { return faults_; }

    // One link word received from the program at `now_ms`. Everything the board answers goes
    // to the sink with delays relative to `now_ms`.
    void on_word(float word, std::int64_t now_ms);

  protected:
    // A command of this board with all its parameter words (none for most). `now_ms` is the
    // time of the word that completed it.
    virtual void on_command(float code, std::span<const float> params, std::int64_t now_ms) = 0;

    // Sends a word `delay_ms` after now.
    void emit(float word, std::int64_t delay_ms);
    // Sends words back to back, the first `delay_ms` after now; returns the delay of the last.
    std::int64_t emit_sequence(std::initializer_list<float> words, std::int64_t delay_ms);
    // Drops what the board has queued and not yet sent.
    void cancel_pending();

    Rig& rig() { return rig_; }
    const Rig& rig() const { return rig_; }

  private:
    void take(float word, std::int64_t now_ms);
    void finish_command(std::int64_t now_ms);
    void fire_alarms(float word);
    void add_garbage();

    zlink::Board id_;
    Rig& rig_;
    WordSink* sink_ = nullptr;
    FaultScript faults_{};
    std::vector<bool> alarm_fired_;
    std::mt19937 random_{1};

    // The command whose parameter words are being collected.
    std::optional<zlink::CodeInfo> collecting_;
    std::vector<float> params_;

    // The value the fault script puts in place of the next word sent (after its marker).
    std::optional<float> after_marker_;

    // Latest delay handed to the sink during the running on_word() call, if any.
    std::optional<std::int64_t> last_delay_;
};

}  // namespace sim
