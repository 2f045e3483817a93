#pragma once
// Thrown by the link's pause when the operator's stop or a board's alarm is already waiting:
// the handler caught in its pause ends there and sends nothing more. The event boundary swallows
// it without a message; the waiting stop or alarm then runs as its own event.

namespace platform {

struct HandlerCut {};

}  // namespace platform
