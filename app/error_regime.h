#pragma once
// The error regimes of start-up, written out where they apply.
//
// Regime A (up to the first output word): any run-time error ends the program silently; the
// caller wraps those steps in one try block.
// Regime B (the rest of start-up): every single operation that fails is skipped and the next
// one runs. Each such operation goes through skip_on_error, so that a failing setting within
// a step (one port setting, one grid column) does not take the rest of its step with it.

#include <utility>

#include "vb/vb.h"

namespace app {

// Runs `operation`; a run-time error skips it. True when it completed.
template <class Operation>
bool skip_on_error(Operation&& operation) {
    try {
        std::forward<Operation>(operation)();
        return true;
    } catch (const vb::RuntimeError&) {
        return false;
    }
}

}  // namespace app
