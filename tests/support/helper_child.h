#pragma once
// A child process that a test forks as a helper (another program that holds a lock, or reads
// the controller back to back): it says one byte once it is ready and runs until the test
// tells it to stop. Every wait for it has a limit; a child that does not end in time is killed
// and collected, so that no test leaves one behind.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>

namespace test_support {

class HelperChild {
  public:
    // Runs in the child, which exits with its result: it writes its byte to `say` when ready;
    // `stop` becomes readable (its end) once the test stops the child. Only what is safe after
    // a fork belongs here when the test runs threads of its own.
    using Body = std::function<int(int say, int stop)>;

    // Forks the child and returns once it has said its byte or `say_within` has passed.
    HelperChild(const Body& body, std::chrono::milliseconds say_within);
    // Stops the child when the test has not (waiting a few seconds for its end).
    ~HelperChild();
    HelperChild(const HelperChild&) = delete;
    HelperChild& operator=(const HelperChild&) = delete;

    // The byte the child said, 0 when it said none in time (or could not be started).
    char said() const { return said_; }
    // Tells the child to stop and waits up to `within` for its end: its wait status, or nothing
    // when it had to be killed or was stopped before.
    std::optional<int> stop(std::chrono::milliseconds within);

  private:
    pid_t child_ = -1;
    int stop_ = -1;  // closed: the child is told to stop
    char said_ = 0;
};

}  // namespace test_support
