#pragma once
// A start followed up to one of its set-up messages on the Qt runtime, for the tests that stop a
// test inside such a message: the boards' answers the start waits for are played on their lines
// as the program's words come, the message's code is found on the waveform board's line, and the
// stop is made a given time after it. All from a 1-ms timer of the Qt loop, which the start's
// pauses let run.

#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "link/link_codes.h"
#include "tests/gui/program_on_lines.h"

namespace gui_test {

// A board's answer, played once the program has sent its cue on the cue's line.
struct BoardAnswer {
    zlink::Board cue_on;
    float cue;
    zlink::Board from;
    std::vector<float> words;
};

struct SetUpMessage {
    const char* name;
    const char* test;  // as set_tests() names it
    float code;        // the message's code, on the waveform board's line
    int length_ms;     // from the code to the message's last value
    // What the boards answer before the message comes, in order. The code is looked for only
    // after the last of them: an earlier message of the run may have the same code.
    std::span<const BoardAnswer> answers;
    // The stops come from this long after the code to the last value: 0 spreads them over the
    // whole message, a later start over its last pauses.
    int stops_from_ms = 0;
};

// Every set-up message of a start that a stop may cut.
std::span<const SetUpMessage> set_up_messages();

// The stop comes at this many moments spread over the message (from its code, or from its
// stops_from_ms, to its last value).
constexpr int kStopOffsets = 10;
int stop_offset_ms(const SetUpMessage& message, int offset_index);
// Tries at each offset: ZEM_STOP_TRIES raises it (the full check takes 20).
int stop_tries_per_offset(int by_default);
// The idle output word follows a stop inside a message within this time, every time.
constexpr int kIdleWithinMs = 150;

// A stop inside a set-up message: F3, or a click on the test's stop button.
struct MessageStop {
    const SetUpMessage* message;
    bool by_key;
};
void PrintTo(const MessageStop& stop, std::ostream* out);
// Both stops for every message of set_up_messages().
std::vector<MessageStop> message_stops();
// The case's name: the message's, then "_by_f3" or "_by_stop_button".
std::string message_stop_name(const ::testing::TestParamInfo<MessageStop>& param);

class SetUpMessageWatch {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts watching; call it before the start's click. `stop` is called once, `offset_ms`
    // after the message's code was heard.
    SetUpMessageWatch(ProgramOnLines& program, const SetUpMessage& message, int offset_ms,
                      std::function<void()> stop);
    SetUpMessageWatch(const SetUpMessageWatch&) = delete;
    SetUpMessageWatch& operator=(const SetUpMessageWatch&) = delete;

    // When the stop was made, once it was.
    const std::optional<Clock::time_point>& stopped_at() const { return stopped_at_; }
    // Whether an answer could not be written on its line.
    bool answer_lost() const { return answer_lost_; }
    // Whether the stop is over: a stop order has gone to a board (after the message's last
    // values) and the end message has been answered; the next try starts only then, from a
    // program at rest.
    bool stop_over();
    void end() { timer_.stop(); }

  private:
    void tick();
    // Plays every answer whose cue has come; whether all have been played.
    bool play_answers();

    ProgramOnLines& program_;
    const SetUpMessage& message_;
    const std::chrono::milliseconds offset_;
    const std::function<void()> stop_;
    std::size_t next_answer_ = 0;
    std::size_t heard_[3];
    std::size_t heard_at_stop_[3] = {0, 0, 0};
    std::size_t boxes_at_stop_ = 0;
    std::optional<Clock::time_point> code_at_;
    std::optional<Clock::time_point> stopped_at_;
    bool answer_lost_ = false;
    QTimer timer_;
};

}  // namespace gui_test
