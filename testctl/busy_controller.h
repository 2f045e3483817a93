#pragma once
// Start-up's calls into the board library (its initialisation, the lines' direction) while
// another program may hold the board's controller for a moment. The library's exports of the
// output path wait a bounded time for the controller and then refuse; a controller that is not
// there refuses at once. A refusal that came only after such a wait is the controller busy:
// start-up tells the operator once and asks again for a few seconds before it gives up.

#include <chrono>
#include <functional>

#include "platform/output_path.h"

namespace testctl {

// A refusal that took at least this long came after the library had waited for its
// controller (the board library waits about a second).
inline constexpr std::chrono::milliseconds kBusyRefusalAfter{500};
// How many times in all start-up asks a busy controller (each try waits the library's bound,
// then kIdleWordRetryMs): a few seconds.
inline constexpr int kStartUpControllerTries = 5;

inline constexpr const char* kControllerBusyText = "输出端口正被其他程序占用，程序将再等待几秒钟。";
inline constexpr const char* kControllerStaysBusyText = "输出端口正被其他程序占用，程序无法启动！";

struct ControllerAnswer {
    platform::EApiStatus status = platform::kEApiSuccess;
    bool busy = false;  // the last refusal came after the library's wait
};

// Calls `call` until it succeeds, it is refused at once, or it
// was refused busy kStartUpControllerTries times; `told_busy` runs before each try again that
// follows a busy refusal.
ControllerAnswer call_through_busy_controller(const std::function<platform::EApiStatus()>& call,
                                              const std::function<void()>& told_busy);

}  // namespace testctl
