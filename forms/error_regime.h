#pragma once
// The error regime "a failing operation is skipped, the next one runs", written out where it
// applies. Each such operation goes through skip_on_error on its own, so that one failing
// setting (one port setting, one grid column) does not take the rest of its sequence with it.
// A handler whose errors end the program instead wraps its statements in one try block.

#include <utility>

#include "vb/vb.h"

namespace forms {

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

}  // namespace forms
