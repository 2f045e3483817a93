#include "platform/event_gate.h"

#include <utility>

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
        event();
        ++delivered;
    }
    return delivered;
}

}  // namespace platform
