#pragma once
// The number of the run-time error a call raises, for tests of code that raises them.

#include "vb/error.h"

namespace vb_test {

// 0 when the call returns normally.
int error_of(auto&& call) {
    try {
        call();
    } catch (const vb::RuntimeError& e) {
        return e.number();
    }
    return 0;
}

}  // namespace vb_test
