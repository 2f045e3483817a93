#pragma once
// One line for a maintainer on the standard error stream: why the program does nothing where
// it shows nothing (no board library, a port that does not open, no zemtest.conf). The
// operator sees no box for these; the program goes on as before.

#include <string_view>

namespace platform {

// Writes "zemtest: <line>" and a line end in one write, so that lines never mix.
void tell_maintainer(std::string_view line);

}  // namespace platform
