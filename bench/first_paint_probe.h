#pragma once
// For the start-up benches: runs a program under test with an application that notes when its
// first window became viewable (on an X server: mapped by the server, MapNotify; on a screen
// without maps, offscreen: its first expose) and when that window was first painted (the
// expose or update that painted it has been handled, so its pixels went to the screen), each
// in milliseconds since the program was launched (ZEM_LAUNCHED_AT_NS, CLOCK_MONOTONIC
// nanoseconds, set by the launcher right before it started the program). Once both are known
// it prints "viewable <ms> painted <ms>" and ends the process at once.

#include <functional>

namespace bench {

// Makes the application, then runs `program` (which builds its windows and runs the loop).
int run_probed(int& argc, char** argv, const std::function<int()>& program);

}  // namespace bench
