/*
 * Holds events in two queues and runs them one at a time, operator input first. deliver_if_idle
 * and deliver_now both end in drain; each handler runs under a Scope, so deliver_if_idle called
 * inside one delivers nothing.
 */
#include "platform/event_gate.h"

#include <utility>

#include "platform/event_boundary.h"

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

void EventGate::drop_all() {
    queue_.clear();
    operator_queue_.clear();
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
    // Only events queued at the start count: with 3 waiting and the first posting 2 more, at most
    // 3 run and the 2 wait.
    std::size_t batch = queue_.size();
    const std::int64_t began = now_ms_ ? now_ms_() : 0;
    const auto slice_over = [&] { return now_ms_ && now_ms_() - began >= slice_ms_; };
    for (;;) {
        if (delivered > 0 && batch > 0) collect_input();
        Event event;
        if (!operator_queue_.empty()) {
            event = std::move(operator_queue_.front().event);
            operator_queue_.pop_front();
        } else if (batch > 0 && !queue_.empty() && !(delivered > 0 && slice_over())) {
            // The queue is tested as well as batch because a handler may have emptied it through
            // deliver_now or drop_all. The slice counts only once something has run, so a delivery
            // with events waiting runs at least one.
            event = std::move(queue_.front());
            queue_.pop_front();
            --batch;
        } else {
            break;
        }
        Scope handler(*this);
        // Delivered inside a handler (do_events), the event is still one of its own.
        const OwnEventLevel own_event;
        run_event(event);
        ++delivered;
    }
    if (pending() > 0 && redeliver_) redeliver_();
    return delivered;
}

}  // namespace platform
