#include "platform/runtime.h"

#include <stdexcept>

namespace platform {

namespace {
Runtime* current_runtime = nullptr;
}

Runtime& runtime() {
    if (current_runtime == nullptr) throw std::logic_error("no runtime installed");
    return *current_runtime;
}

void set_runtime(Runtime* runtime) {
    current_runtime = runtime;
}

bool has_runtime() {
    return current_runtime != nullptr;
}

}  // namespace platform
