#pragma once
// The signals that ask the program to end (SIGTERM at power-off, SIGHUP at log-out, SIGINT from
// Ctrl-C) turned into an event of the program instead of a sudden death: the first one is
// written to a pipe that the event loop watches, and the program closes its main window as the
// operator would (the running test's stop, then the shutdown, which writes the idle output word
// and releases the output path).
//
// A signal that comes again (Ctrl-C twice, a supervisor that repeats its request) never ends the
// program before the idle output word is out. Repeats are ignored while the orderly end runs;
// only when it has not completed within a grace time after the first signal does a watchdog
// thread end the process: first the program's last word (the idle output word), then the first
// signal's default action, so that the process ends with that signal's status. Once the orderly
// end has completed, the signals act again as they did before.
//
// The forced end never waits on what hung the orderly end: when it begins, the three signals
// get their default action back (a further signal then ends the process at once), and the last
// word runs on a thread of its own and is given at most kLastWordLimit; the process ends then
// whether or not it has returned.

#include <chrono>
#include <functional>
#include <thread>

namespace platform {

// How long the orderly end may take after the first signal before the watchdog forces the end.
inline constexpr std::chrono::milliseconds kForcedEndGrace{5000};
// How long the forced end waits for the program's last word.
inline constexpr std::chrono::milliseconds kLastWordLimit{1000};

class TerminationSignals {
  public:
    // What the forced end does after the last word: ends the process with the signal's status.
    using EndProcess = std::function<void(int signal_number)>;
    // The signal's default action, taken on the calling thread.
    static void end_by_signal(int signal_number);

    // Catches the three signals from now on. Only one object may be installed at a time.
    // `last_word` runs on the watchdog's thread when the end is forced, while the program's own
    // thread is stuck: it must do no more than set the output idle, and expect no help from the
    // event loop. `grace` and `end` are the forced end's time and action (a test's seam).
    explicit TerminationSignals(std::function<void()> last_word = {},
                                std::chrono::milliseconds grace = kForcedEndGrace,
                                EndProcess end = end_by_signal);
    // Disarms (below), so that what was there before is back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipes could not be made (the signals are then left as they were).
    bool installed() const { return installed_; }
    // Becomes readable when the first signal came.
    int fd() const;
    // The signal that came (0: none); empties the pipe.
    int take();

    // The program's orderly end has completed (the output idle and released): the end is never
    // forced from now on, and the three signals act again as they did before. Waits for the
    // watchdog's thread to finish; a forced end already under way is not taken back.
    void disarm();

  private:
    void watch();
    void force_end(int signal_number);

    bool installed_ = false;
    std::function<void()> last_word_;
    std::chrono::milliseconds grace_;
    EndProcess end_;
    std::thread watchdog_;
};

}  // namespace platform
