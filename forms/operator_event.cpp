#include "forms/operator_event.h"

#include "platform/runtime.h"

namespace forms {

OperatorEvent::OperatorEvent() {
    if (!platform::has_runtime()) return;
    gate_ = &platform::runtime().gate();
    scope_.emplace(*gate_);
}

OperatorEvent::~OperatorEvent() = default;

void OperatorEvent::finish() {
    scope_.reset();
    if (gate_ != nullptr) gate_->deliver_if_idle();
}

}  // namespace forms
