#pragma once
// The stop commands of the tests only note here that they ran; shutdown's choice of stop
// command is checked by this record. A stop command that does its real work leaves it.

#include <string>
#include <vector>

namespace testctl {

struct StopCommandStubs {
    std::vector<std::string> calls;  // the stop handlers that ran, in order
};

}  // namespace testctl
