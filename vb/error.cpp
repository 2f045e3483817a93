#include "vb/error.h"

#include <string>

namespace vb {

RuntimeError::RuntimeError(int number)
    : std::runtime_error("run-time error " + std::to_string(number)), number_(number) {}

void raise(int number) {
    throw RuntimeError(number);
}

}  // namespace vb
