#pragma once
// The controller's interrupt as an event: an eventfd registered with the driver, and one
// thread that waits on it and calls the caller's callback on every interrupt while the library
// is initialised. A new registration hands the running thread the new event instead of
// starting another; uninitialisation stops the thread and joins it once the export mutex is
// released (the callback may itself be waiting for that mutex).

#include <memory>
#include <thread>

namespace boardlib::watchdog {

struct EventThread;

// An event thread told to end, with what it owns; join it with join_event_thread.
struct StoppedEventThread {
    std::thread thread;
    std::unique_ptr<EventThread> owned;

    StoppedEventThread();
    StoppedEventThread(std::thread stopped, std::unique_ptr<EventThread> state);
    StoppedEventThread(StoppedEventThread&&) noexcept;
    StoppedEventThread& operator=(StoppedEventThread&&) noexcept;
    ~StoppedEventThread();
};

// Creates a new event and registers it with the driver (holding EC_MUTEX_WATCHDOG); on success
// the event thread watches it from now on (started when none runs) and the previous event is
// dropped. When the driver refuses it nothing changes and the result is false.
bool CreateInterruptEvent();

// Tells the event thread to end and hands it over for joining; drops the event. Called with the
// export mutex held; the thread may still be inside the callback.
StoppedEventThread stop_event_thread();

// Waits for a thread handed over by stop_event_thread to end (call without the export mutex).
// On the event thread itself (a callback that uninitialises the library) it lets the thread
// end by itself instead.
void join_event_thread(StoppedEventThread stopped) noexcept;

}  // namespace boardlib::watchdog
