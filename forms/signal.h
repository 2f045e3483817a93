#pragma once
// Observer lists and event hooks of the form model.
//
// Signal: any number of observers (the front end watching property changes). An observer may
// connect or disconnect others while being notified; the list is copied for each emission.
// Event: the one handler a form binds to a control event (`Command12.Click = ...`). Raising an
// unbound event does nothing. The handler is copied before it runs, so a handler that rebinds
// its own event finishes safely.

#include <functional>
#include <utility>
#include <vector>

namespace forms {

using ConnectionId = int;

template <class... Args>
class Signal {
  public:
    using Slot = std::function<void(Args...)>;

    ConnectionId connect(Slot slot) {
        slots_.push_back({next_id_, std::move(slot)});
        return next_id_++;
    }
    void disconnect(ConnectionId id) {
        std::erase_if(slots_, [id](const Entry& e) { return e.id == id; });
    }
    bool empty() const { return slots_.empty(); }

    void emit(Args... args) const {
        if (slots_.empty()) return;
        const std::vector<Entry> copy = slots_;
        for (const Entry& e : copy) e.slot(args...);
    }

  private:
    struct Entry {
        ConnectionId id;
        Slot slot;
    };
    std::vector<Entry> slots_;
    ConnectionId next_id_ = 1;
};

template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event& operator=(Handler handler) {
        handler_ = std::move(handler);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(handler_); }

    void operator()(Args... args) const {
        if (!handler_) return;
        const Handler running = handler_;
        running(std::forward<Args>(args)...);
    }

  private:
    Handler handler_;
};

}  // namespace forms
