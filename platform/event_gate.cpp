#include "platform/event_gate.h"

#include <utility>

#include "platform/handler_cut.h"

namespace platform {

void EventGate::post(Event event) {
    queue_.push_back(std::move(event));
}

void EventGate::post_operator(OperatorInput input, Event event) {
    operator_queue_.push_back({std::move(input), std::move(event)});
}

bool EventGate::operator_input_waiting(
    const std::function<bool(const OperatorInput&)>& matches) const {
    for (const WaitingInput& waiting : operator_queue_) {
        if (matches(waiting.input)) return true;
    }
    return false;
}

std::size_t EventGate::deliver_if_idle() {
    return idle() ? drain() : 0;
}

std::size_t EventGate::deliver_now() {
    return drain();
}

void EventGate::collect_input() {
    if (!collect_) return;
    Scope closed(*this);
    collect_();
}

std::size_t EventGate::drain() {
    std::size_t delivered = 0;
    for (;;) {
        if (delivered > 0 && !queue_.empty()) collect_input();
        Event event;
        if (!operator_queue_.empty()) {
            event = std::move(operator_queue_.front().event);
            operator_queue_.pop_front();
        } else if (!queue_.empty()) {
            event = std::move(queue_.front());
            queue_.pop_front();
        } else {
            break;
        }
        Scope handler(*this);
        try {
            event();
        } catch (const HandlerCut&) {
            // A handler cut short in a pause: the stop or alarm that cut it waits here and runs
            // next, as its own event.
        }
        ++delivered;
    }
    return delivered;
}

}  // namespace platform
