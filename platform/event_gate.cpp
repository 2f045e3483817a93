#include "platform/event_gate.h"

#include <utility>

#include "platform/event_boundary.h"

namespace platform {

void EventGate::post(Event event) {
    queue_.push_back(std::move(event));
}

std::size_t EventGate::deliver_if_idle() {
    return idle() ? drain() : 0;
}

std::size_t EventGate::deliver_now() {
    return drain();
}

std::size_t EventGate::drain() {
    std::size_t delivered = 0;
    while (!queue_.empty()) {
        Event event = std::move(queue_.front());
        queue_.pop_front();
        Scope handler(*this);
        // Delivered inside a handler (do_events), the event is still one of its own.
        const OwnEventLevel own_event;
        run_event(event);
        ++delivered;
    }
    return delivered;
}

}  // namespace platform
