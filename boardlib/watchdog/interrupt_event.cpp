#include "boardlib/watchdog/interrupt_event.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <vector>

#include "boardlib/core/library_state.h"
#include "boardlib/driver/driver_access.h"
#include "boardlib/watchdog/watchdog_state.h"

namespace boardlib::watchdog {

// One event thread and the events it owns. Only its thread waits on those events, and only
// its thread closes them (when it no longer watches them, and all of them when it ends), so
// no event is closed while a wait on it may still run. The registry owns it until the thread
// is joined; a thread that cannot be joined (it is the one uninitialising) owns itself.
struct EventThread {
    std::mutex guard;  // never held while the callback runs
    int wake = -1;     // eventfd: a new event to watch, or the stop signal
    bool stopping = false;
    int watched = -1;
    unsigned generation = 0;  // counts the events handed over
    std::vector<int> dropped;
    bool owns_itself = false;  // set on the thread itself only
};

StoppedEventThread::StoppedEventThread() = default;
StoppedEventThread::StoppedEventThread(std::thread stopped, std::unique_ptr<EventThread> state)
    : thread(std::move(stopped)), owned(std::move(state)) {}
StoppedEventThread::StoppedEventThread(StoppedEventThread&&) noexcept = default;
StoppedEventThread& StoppedEventThread::operator=(StoppedEventThread&&) noexcept = default;
StoppedEventThread::~StoppedEventThread() = default;

namespace {

struct Registry {
    std::mutex guard;
    std::unique_ptr<EventThread> current;
    std::thread thread;
};

Registry& registry() {
    // Never destroyed: a thread still running at process exit must find it in place.
    static auto* instance = new Registry();
    return *instance;
}

void run_callback() {
    if (core::state().lib_initialised.load() == 0) return;
    const EventCallback callback = watchdog_state().event_callback.load();
    if (callback == nullptr) return;
    try {
        callback();
    } catch (...) {
        // A callback's exception must end neither the thread nor the process.
    }
}

void close_all(std::vector<int>& events) {
    for (const int event : events) ::close(event);
    events.clear();
}

// Waits for an interrupt or a wake-up; calls the callback only for an interrupt that the event
// actually reports.
void event_loop(EventThread* self) {
    unsigned broken = ~0u;  // the generation of an event that reported an error
    for (;;) {
        int event = -1;
        unsigned generation = 0;
        {
            std::lock_guard<std::mutex> lock(self->guard);
            close_all(self->dropped);
            if (self->stopping) break;
            generation = self->generation;
            event = generation == broken ? -1 : self->watched;
        }
        pollfd waits[2] = {{self->wake, POLLIN, 0}, {event, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (waits[0].revents != 0) {
            eventfd_t ignored = 0;
            ::eventfd_read(self->wake, &ignored);
            continue;
        }
        if ((waits[1].revents & POLLIN) != 0) {
            eventfd_t interrupts = 0;
            // Reading resets the count: interrupts that came together are one wake-up.
            if (::eventfd_read(event, &interrupts) == 0 && interrupts > 0) run_callback();
        } else if (waits[1].revents != 0) {
            broken = generation;
        }
    }
    {
        std::lock_guard<std::mutex> lock(self->guard);
        close_all(self->dropped);
        if (self->watched >= 0) ::close(self->watched);
        self->watched = -1;
        ::close(self->wake);
        self->wake = -1;
    }
    if (self->owns_itself) delete self;
}

// The running event thread, started when there is none; nullptr when it cannot be started.
EventThread* running_thread(Registry& r) {
    if (r.current) return r.current.get();
    auto started = std::make_unique<EventThread>();
    started->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (started->wake < 0) return nullptr;
    try {
        // Started through a lambda of this file: the thread's state type then stays local
        // to the library instead of becoming a symbol it would export.
        EventThread* const self = started.get();
        r.thread = std::thread([self] { event_loop(self); });
    } catch (...) {
        ::close(started->wake);
        return nullptr;
    }
    r.current = std::move(started);
    return r.current.get();
}

}  // namespace

bool CreateInterruptEvent() {
    const int event = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (event < 0) return false;
    bool registered = false;
    {
        core::MutexHold hold(core::state().ec_mutex_watchdog);
        registered = driver::ECLib_RegisterInterruptEvent(event);
    }
    if (!registered) {
        ::close(event);
        return false;
    }
    auto& r = registry();
    std::lock_guard<std::mutex> registry_lock(r.guard);
    EventThread* const thread = running_thread(r);
    if (!thread) {
        // Registered, but nothing can wait for it: the driver keeps its own reference.
        ::close(event);
        return true;
    }
    std::lock_guard<std::mutex> lock(thread->guard);
    if (thread->watched >= 0) thread->dropped.push_back(thread->watched);
    thread->watched = event;
    ++thread->generation;
    ::eventfd_write(thread->wake, 1);
    return true;
}

StoppedEventThread stop_event_thread() {
    auto& r = registry();
    std::lock_guard<std::mutex> registry_lock(r.guard);
    if (!r.current) return {};
    {
        std::lock_guard<std::mutex> lock(r.current->guard);
        r.current->stopping = true;
        ::eventfd_write(r.current->wake, 1);
    }
    return {std::move(r.thread), std::move(r.current)};
}

void join_event_thread(StoppedEventThread stopped) noexcept {
    std::thread& thread = stopped.thread;
    if (!thread.joinable()) return;
    try {
        if (thread.get_id() != std::this_thread::get_id()) {
            thread.join();
            return;
        }
    } catch (...) {
        // Not joinable after all: let the thread end by itself.
    }
    // This is the event thread itself (or one that cannot be joined): it ends once the
    // callback has returned and then frees what it owns. Only a thread that is this one can
    // be told so without a race.
    if (thread.get_id() == std::this_thread::get_id()) {
        stopped.owned.release()->owns_itself = true;
    } else {
        stopped.owned.release();  // still used by the running thread: kept
    }
    thread.detach();
}

}  // namespace boardlib::watchdog
