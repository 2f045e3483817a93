#pragma once
// The stop commands of the tests are stubs until the tests themselves are built: each stub
// only notes here that it ran, which is what shutdown's choice of stop command is checked by.
// This record goes with the stubs.

#include <string>
#include <vector>

namespace testctl {

struct StopCommandStubs {
    std::vector<std::string> calls;  // the stop handlers that ran, in order
};

}  // namespace testctl
