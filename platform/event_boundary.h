#pragma once
// The one place where an event of the program ends what its handlers left unhandled.
//
// Every event (an operator's click or key, a timer tick, a serial receive event, a menu, a
// secondary window's event) enters the program's handlers through run_event. Events nest:
// a property set by code raises its control's event at once, inside the running handler, and
// an error there goes on up to the handler that set it, as it always did. Only the outermost
// event on the stack is the boundary. What reaches it:
// - platform::HandlerCut (a handler cut short in a pause because a stop or an alarm waits)
//   and platform::ProgramEnding (a handler left at its do_events because the program is asked
//   to end from outside): the event simply ends;
// - a run-time error (or any other exception of the program): one line on standard error
//   names it, then the program's installed action runs (the test set stops its output and
//   tells the operator); the event ends and the window stays usable.
// Without an installed action (the form model alone, in its own tests) errors go on up.
//
// Events that are their own although a handler is suspended below them (those a modal
// window runs in its nested loop, those do_events delivers) open a new level with
// OwnEventLevel, so that their errors end at their own boundary.

#include <functional>
#include <string>

namespace platform {

// Thrown by do_events once the program has been asked to end from outside (a termination
// signal, the main window's close while a handler waits in a nested loop): a long handler that
// yields (the folder sync) ends there, between two of its steps, and the shutdown can run.
struct ProgramEnding {};

struct UncaughtError {
    int number = 0;    // the run-time error's number; 0 for an error of another kind
    std::string what;  // the error as a maintainer reads it
};

using UncaughtErrorAction = std::function<void(const UncaughtError& error)>;

// Replaces the action; an empty one lets errors go on up.
void set_uncaught_error_action(UncaughtErrorAction action);
bool has_uncaught_error_action();

// Counts the events on the stack of the current level.
class EventDepth {
  public:
    EventDepth();
    ~EventDepth();
    EventDepth(const EventDepth&) = delete;
    EventDepth& operator=(const EventDepth&) = delete;
    bool outermost() const { return outermost_; }

  private:
    bool outermost_;
};

// For its lifetime, the next event is an outermost one again.
class OwnEventLevel {
  public:
    OwnEventLevel();
    ~OwnEventLevel();
    OwnEventLevel(const OwnEventLevel&) = delete;
    OwnEventLevel& operator=(const OwnEventLevel&) = delete;

  private:
    int saved_;
};

// Called by run_event with what reached the boundary (the exception in flight). False when
// the error is to go on up.
bool end_at_boundary();

// Runs one event's handler (see above).
template <class Handler>
void run_event(Handler&& handler) {
    const EventDepth depth;
    if (!depth.outermost()) {
        handler();
        return;
    }
    try {
        handler();
    } catch (...) {
        if (!end_at_boundary()) throw;
    }
}

}  // namespace platform
