#pragma once
// An operator action (click, key, typing, mouse) is one event of the program: while its
// handlers run, timer ticks and serial receive events wait in the gate; when it has finished
// and no other handler runs, what waits is delivered.

#include <optional>

#include "platform/event_gate.h"

namespace forms {

class OperatorEvent {
  public:
    OperatorEvent();   // marks a handler in progress (when a runtime is installed)
    ~OperatorEvent();  // ends it without delivering (an exception left the handler)
    OperatorEvent(const OperatorEvent&) = delete;
    OperatorEvent& operator=(const OperatorEvent&) = delete;

    // Ends the handler and delivers the waiting events if the program is now idle.
    void finish();

  private:
    platform::EventGate* gate_ = nullptr;
    std::optional<platform::EventGate::Scope> scope_;
};

}  // namespace forms
