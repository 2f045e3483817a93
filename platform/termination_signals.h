#pragma once
// The signals that ask the program to end (SIGTERM at power-off, SIGHUP at log-out, SIGINT from
// Ctrl-C) turned into an event of the program instead of a sudden death: the first one is
// written to a pipe that the event loop watches, and the program closes its main window as the
// operator would (stopping a running test, so no output stays switched on). A second one ends
// the process at once, for a program that does not come to an end.

namespace platform {

class TerminationSignals {
  public:
    // Catches the three signals from now on. Only one object may be installed at a time.
    TerminationSignals();
    // Puts back what was there before.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // False when the pipe could not be made (the signals are then left as they were).
    bool installed() const { return installed_; }
    // Becomes readable when a signal came.
    int fd() const;
    // The signal that came (0: none); empties the pipe.
    int take();

  private:
    bool installed_ = false;
};

}  // namespace platform
