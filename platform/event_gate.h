#pragma once
// The one-thread event discipline of the program: every event runs as one handler to its end.
// Timer ticks and serial receive events are posted here and delivered only when no handler runs
// and no modal box is open, in the order they were posted. do_events() is the one way to deliver
// them from inside a handler.
//
// The operator's input that comes while a handler runs (the runtime collects it during the
// link's pauses and between events) waits here too, ahead of everything else: a stop click must
// not wait behind board words that were already queued when the operator clicked. While it
// waits, the pause of a handler can see what it is (which control, which key) without taking it.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace platform {

// What an operator's action is, as far as a waiting handler needs to recognise it.
struct OperatorInput {
    enum class Kind { Click, KeyDown, KeyUp, Other };
    Kind kind = Kind::Other;
    std::string control;  // Click: the control's name
    int index = -1;       // Click: its index in a control array, -1 for a single control
    int key_code = 0;     // KeyDown, KeyUp: the key as the program numbers keys
};

class EventGate {
  public:
    using Event = std::function<void()>;

    // Queues an event; delivered later in posting order.
    void post(Event event);
    // Queues the operator's input: delivered before any event posted with post().
    void post_operator(OperatorInput input, Event event);
    // The operator's input that waits, oldest first.
    bool operator_input_waiting(const std::function<bool(const OperatorInput&)>& matches) const;
    // Called before each event that is delivered after another one: lets the platform collect
    // the operator's input that came meanwhile (it is posted with post_operator and so runs
    // next). Runs with the gate closed: it cannot deliver anything itself.
    void set_input_collector(std::function<void()> collect) { collect_ = std::move(collect); }
    // Called when a delivery returns with events still waiting: the platform delivers again
    // from its own loop, after what else it has to do (the window's events, signals).
    void set_redelivery(std::function<void()> ask) { redeliver_ = std::move(ask); }
    // A delivery that has run for `slice_ms` (read on `now_ms`) takes no further queued event:
    // it returns, and the platform's loop has its turn (the window's own events, a click it
    // handles itself) before the next delivery. The operator's input still waiting is
    // delivered first. Without a clock a delivery takes its whole batch.
    void set_time_slice(std::int64_t slice_ms, std::function<std::int64_t()> now_ms) {
        slice_ms_ = slice_ms;
        now_ms_ = std::move(now_ms);
    }

    // Delivers pending events when the gate is open (no handler running, no modal box). One
    // delivery is a bounded batch: the operator's input first (also what comes meanwhile), then
    // the events that were queued when it began, for at most a time slice; events posted
    // meanwhile wait for the next delivery, so that lines that never stop sending (or a queue
    // that filled while a box was open) cannot keep the program from the operator's input and
    // the window's own events. Returns how many ran.
    std::size_t deliver_if_idle();

    // Delivers what is pending now, even inside a handler (DoEvents); a batch as above.
    std::size_t deliver_now();

    // The program has ended: what waits is dropped, never delivered.
    void drop_all();

    bool idle() const { return depth_ == 0; }
    std::size_t pending() const { return queue_.size() + operator_queue_.size(); }
    // The outermost handler that runs now, by its number (0: none runs). Every handler that
    // begins with none running gets the next number.
    std::uint64_t current_event() const { return depth_ == 0 ? 0 : event_number_; }

    // Marks a handler (or a modal box) in progress for its lifetime.
    class Scope {
      public:
        explicit Scope(EventGate& gate) : gate_(gate) {
            if (gate_.depth_++ == 0) ++gate_.event_number_;
        }
        ~Scope() { --gate_.depth_; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        EventGate& gate_;
    };

  private:
    struct WaitingInput {
        OperatorInput input;
        Event event;
    };

    std::size_t drain();
    void collect_input();

    std::deque<Event> queue_;
    std::deque<WaitingInput> operator_queue_;
    std::function<void()> collect_;
    std::function<void()> redeliver_;
    std::int64_t slice_ms_ = 0;
    std::function<std::int64_t()> now_ms_;
    int depth_ = 0;
    std::uint64_t event_number_ = 0;
};

}  // namespace platform
