/*
 * Runs a test's helper in a forked child joined to it by two pipes: the child's byte comes back
 * over one, and closing the write end of the other is the order to stop. The destructor goes
 * through stop() as well, which empties the members first, so a second stop finds nothing left to
 * do.
 */
#include "tests/support/helper_child.h"

#include <unistd.h>

#include "tests/support/child_end.h"

namespace test_support {

HelperChild::HelperChild(const Body& body, std::chrono::milliseconds say_within) {
    int say[2];
    int stop[2];
    if (::pipe(say) != 0) return;
    if (::pipe(stop) != 0) {
        ::close(say[0]);
        ::close(say[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(say[0]);
        ::close(stop[1]);
        ::_exit(body(say[1], stop[0]));
    }
    ::close(say[1]);
    ::close(stop[0]);
    stop_ = stop[1];
    char said = 0;
    // A child that ends without a word leaves the pipe at its end: the read gives 0 bytes and
    // said_ stays 0.
    if (child_ > 0 && readable_within(say[0], say_within) && ::read(say[0], &said, 1) == 1) {
        said_ = said;
    }
    ::close(say[0]);
}

HelperChild::~HelperChild() {
    stop(std::chrono::seconds(5));
}

std::optional<int> HelperChild::stop(std::chrono::milliseconds within) {
    if (stop_ >= 0) ::close(stop_);
    stop_ = -1;
    const pid_t child = child_;
    child_ = -1;
    return child > 0 ? end_child_within(child, within) : std::nullopt;
}

}  // namespace test_support
