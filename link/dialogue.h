#pragma once
// The step of a test's dialogue with the boards, and the one rule every receive handler applies
// with it: a block acts on a word only while a test runs and stands at a step that block serves.
// Any other word is read and dropped. A stop, an alarm and a watchdog put the dialogue back to
// Idle before anything else they do, so that whatever the boards still had on the line when the
// test ended drives nothing. Ending the dialogue (Form1::end_dialogue) also disarms the
// watchdogs that guard its steps; each watchdog acts only while its step is current.

#include <cstdint>
#include <initializer_list>

namespace zlink {

// Where the running test stands: the words it waits for. One test talks to the boards at a
// time, so one step is enough.
enum class Step : std::uint16_t {
    Idle = 1u << 0,        // no test: only the identity reply and the boards' alarms
    StartAck = 1u << 1,    // the start request's acknowledgement (CUR_INTERFERENCE_DONE, 2 words)
    DcStage = 1u << 2,     // the excitation run's DC stage: DC current, DC voltages, check current
    Curve = 1u << 3,       // demagnetisation and the excitation curve with its end
    ErrorStage = 1u << 4,  // the ratio-error stage's opening: ready report, zero, ratio voltages
    RatioSteps = 1u << 5,  // the ratio stage's steps: regulation, step samples, sense and load
    Burden = 1u << 6,      // the burden measurement: ready reports, current, load voltage
    PtResidual = 1u << 7,  // the PT pre-check: the residual voltage
    Polarity = 1u << 8,    // a polarity pulse: the current board's result
    PtRatio = 1u << 9,     // the PT ratio: ready reports, primary voltage, secondary voltage
    FastRatio = 1u << 10,  // the coarse ratio of the automatic tab: its two voltage readings
};

// The steps in which a receive block acts on its words.
class Steps {
  public:
    constexpr Steps(std::initializer_list<Step> steps) {
        for (Step step : steps) bits_ |= static_cast<std::uint16_t>(step);
    }
    constexpr bool contains(Step step) const {
        return (bits_ & static_cast<std::uint16_t>(step)) != 0;
    }
    // Every step of a test, but not Idle: words that only make sense while something runs
    // (relays between the boards, the handover).
    static constexpr Steps during_any_test() { return Steps(kAllBits & ~kIdleBit); }
    // Every step and Idle too: the identity reply and the boards' alarms.
    static constexpr Steps always() { return Steps(kAllBits); }

  private:
    static constexpr std::uint16_t kAllBits = (1u << 11) - 1;
    static constexpr std::uint16_t kIdleBit = static_cast<std::uint16_t>(Step::Idle);
    constexpr explicit Steps(std::uint16_t bits) : bits_(bits) {}
    std::uint16_t bits_ = 0;
};

// The rule: does a block that serves `served` act on a word while the dialogue is at `now`?
constexpr bool accepts(Steps served, Step now) {
    return served.contains(now);
}

}  // namespace zlink
