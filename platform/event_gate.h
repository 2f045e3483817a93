#pragma once
// The one-thread event discipline of the program: every event runs as one handler to its end.
// Timer ticks and serial receive events are posted here and delivered only when no handler runs
// and no modal box is open, in the order they were posted. do_events() is the one way to deliver
// them from inside a handler.

#include <cstddef>
#include <deque>
#include <functional>

namespace platform {

class EventGate {
  public:
    using Event = std::function<void()>;

    // Queues an event; delivered later in posting order.
    void post(Event event);

    // Delivers pending events when the gate is open (no handler running, no modal box).
    // Events posted while delivering are delivered too, in order. Returns how many ran.
    std::size_t deliver_if_idle();

    // Delivers what is pending now, even inside a handler (DoEvents).
    std::size_t deliver_now();

    bool idle() const { return depth_ == 0; }
    std::size_t pending() const { return queue_.size(); }

    // Marks a handler (or a modal box) in progress for its lifetime.
    class Scope {
      public:
        explicit Scope(EventGate& gate) : gate_(gate) { ++gate_.depth_; }
        ~Scope() { --gate_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        EventGate& gate_;
    };

  private:
    std::size_t drain();

    std::deque<Event> queue_;
    int depth_ = 0;
};

}  // namespace platform
