#include "testctl/busy_controller.h"

#include "platform/runtime.h"
#include "testctl/output_word.h"

namespace testctl {

ControllerAnswer call_through_busy_controller(const std::function<platform::EApiStatus()>& call,
                                              const std::function<void()>& told_busy) {
    ControllerAnswer answer;
    for (int tries = 1;; ++tries) {
        const auto began = std::chrono::steady_clock::now();
        answer.status = call();
        answer.busy = answer.status != platform::kEApiSuccess &&
                      std::chrono::steady_clock::now() - began >= kBusyRefusalAfter;
        if (!answer.busy || tries == kStartUpControllerTries) return answer;
        told_busy();
        platform::runtime().sleep(kIdleWordRetryMs);
    }
}

}  // namespace testctl
