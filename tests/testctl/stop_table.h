#pragma once
// The stop table: every test of the set cut short at every point of its run, by the operator's
// stop, a board's alarm, a stray identity reply or the program's own end, on one window that
// runs the test again after each cut. What a cut must leave, whatever cut it and wherever: from
// the cut on no word that drives the set and no output word but the idle one; exactly one end
// message; no board sent a code while it still waits for the value words of the one before
// (a message begun before the cut is completed, then the cut comes); a critical message only
// for an alarm, once; no verdict after an end that was not the
// test's own; the window idle with no watchdog left running, right after the cut (a watchdog
// switches itself off when it fires, so a missing disarm shows only before) and once every
// watchdog would have fired; and the next run of the test going as the first one did (after the
// program's end: the program ended, and a new program runs it).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "link/link_codes.h"
#include "tests/link/board_words_fixture.h"
#include "tests/support/program/set_tests.h"

namespace testctl_test {

// What cuts a test short.
enum class Cut {
    StopButton,            // the test's stop button
    StopKey,               // F3
    StopBehindBoardWords,  // the stop button (F3 without one) while board words wait unhandled
    WaveOverload,          // the waveform board's protection alarms
    WaveOverheat,
    WaveWiring,
    CurLowInductance,  // the current board's alarms
    CurZero,
    IdentityReply,  // the current board's identity reply, unasked
    // The waveform board's overload alarm, come in behind the board words of the moment before
    // any of them is handled: their handlers run first and must switch nothing on.
    AlarmBehindBoardWords,
    EndRequest,   // the program asked to end from outside: a termination signal, the main
                  // window's close (the end request, then the close once the program is idle)
    WindowClose,  // the main window's close box while no handler runs (the test waits on a
                  // board): the front end hands the close to the window at once
};

// The cuts that end the program.
bool ends_program(Cut cut);

const char* cut_name(Cut cut);
bool is_alarm(Cut cut);
// The board and words of a cut that a board sends (none for the operator's stops).
std::optional<std::pair<zlink::Board, std::vector<float>>> board_words_of(Cut cut);

// Longer than every watchdog of the dialogue: a watchdog the cut left running fires meanwhile.
inline constexpr platform::Millis kAfterCut = 30000;
// From a stop, an alarm or the program's end that comes inside a message to the idle output
// word, at most.
inline constexpr platform::Millis kIdleWithinAMessage = 150;
// No test of the set runs longer by itself.
inline constexpr platform::Millis kLongestRun = 240000;

class StopTable : public link_test::BoardWordsTest {
  public:
    // Something the program did: a word to a board or an output word, with its virtual time.
    struct Done {
        bool output;
        platform::Millis at;
        zlink::Board board;
        float word;
        std::uint32_t level;
    };
    struct BoardWord {
        zlink::Board board;
        float word;
        platform::Millis at;  // from the test's start
    };
    // The first run of a test on a fresh window, uncut: what the boards said and when, what the
    // program did and its pauses, all timed from the click on the start button.
    struct Reference {
        std::vector<BoardWord> board_words;
        std::vector<Done> done;
        std::vector<test_support::SleepRecord> pauses;
        std::vector<std::string> boxes;
    };

  protected:
    // A fresh window on a fresh set with `test` selected, recording what it does (a new program
    // when the last one ended).
    void boot(const test_support::SetTest& test);
    // Clicks the start button; the time of the click.
    platform::Millis start_test(const test_support::SetTest& test);
    // The operator stops `test` at virtual time `at` (now or later), whatever the program is
    // doing then: the click (F3 for a test without a stop button) waits in the event queue as
    // the operator's input, ahead of the board words queued there.
    void operator_stop_at(platform::Millis at, const test_support::SetTest& test,
                          bool by_key = false);
    // The program is asked to end at virtual time `at`, as a termination signal or the main
    // window's close asks it: the front end closes the main window once the program is idle.
    void end_request_at(platform::Millis at);
    // Runs `test` from its start to its own end (and kAfterCut more).
    Reference run_whole(const test_support::SetTest& test);
    // Runs `test` whole again and expects what it did and showed to be the first run's `ref`.
    void expect_runs_as_first(const Reference& ref, const test_support::SetTest& test,
                              const std::string& what);

    // Everything the program did from `from` on (an index into `done`), and the boxes shown
    // from `boxes_from` on, checked against what a cut at `cut_at` must leave. The problems, in
    // words; empty when none.
    // `cut_at`: when the cut came, where the caller knows it: a cut inside a message must set
    // the output idle within kIdleWithinAMessage.
    std::vector<std::string> problems_after_cut(const test_support::SetTest& test, Cut cut,
                                                std::size_t from, std::size_t boxes_from,
                                                std::optional<platform::Millis> cut_at = {});
    // The watchdogs still armed once the cut has been handled, as problems.
    std::vector<std::string> watchdogs_left_running() const;
    // The words the program sent from `started_at` up to `until` differ from the reference's
    // (both timed from their starts): how, or nothing.
    std::optional<std::string> differs_from_reference(const Reference& ref,
                                                      platform::Millis started_at,
                                                      platform::Millis until) const;

    std::string describe(const Done& d, platform::Millis started_at) const;

    app::Form1* window = nullptr;
    std::vector<Done> done;
    std::vector<BoardWord> heard;  // from the last start
    platform::Millis started_at = 0;
};

std::string word_name(zlink::Board board, float word);

// The output word goes on: any word but the idle and the start-up one.
bool switches_on(const StopTable::Done& d);
// An alarm on a line that brings nothing else from `from` to `until` in the reference run: a
// word that came behind it would wait with it, unseen.
Cut quiet_alarm(const StopTable::Reference& ref, platform::Millis from, platform::Millis until);

}  // namespace testctl_test
