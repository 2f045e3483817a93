#pragma once
// "This code sets a marker; the next word is its value": the one rule every board handler
// applies to its marker codes.

#include <cstdint>

namespace zlink {

enum class MarkerStep {
    None,   // neither the code nor a pending value: the word goes on to the next test
    Code,   // the word is the marker code: the flag is set now
    Value,  // the flag was set: the word is the marker's value (whatever it is), flag cleared
};

// The code is tested first, so a marker code arriving again before its value only sets the
// flag again; any other word while the flag is set is the value.
inline MarkerStep marker_step(float word, float code, std::int16_t& flag) {
    if (static_cast<double>(word) == static_cast<double>(code)) {
        flag = 1;
        return MarkerStep::Code;
    }
    if (flag == 1) {
        flag = 0;
        return MarkerStep::Value;
    }
    return MarkerStep::None;
}

}  // namespace zlink
