// The first termination signal becomes an event on the pipe; the second ends the process.
// Signals are raised in a child process, so that the test program itself is never at risk.

#include "platform/termination_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// Runs `body` in a child process; its wait status.
template <class Body>
int in_child(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        body();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1;
}

TEST(TerminationSignals, TheFirstSignalIsAnEventTheSecondEndsAtOnce) {
    for (int first : {SIGTERM, SIGINT, SIGHUP}) {
        for (int second : {SIGTERM, SIGINT, SIGHUP}) {
            const int status = in_child([&] {
                platform::TerminationSignals signals;
                if (!signals.installed() || readable(signals.fd())) ::_exit(10);
                ::raise(first);
                if (!readable(signals.fd())) ::_exit(11);  // it came as an event, not a death
                if (signals.take() != first || readable(signals.fd())) ::_exit(12);
                ::raise(second);
                ::_exit(13);  // never reached: the second signal ends the process
            });
            ASSERT_TRUE(WIFSIGNALED(status)) << first << " " << second << " exit "
                                             << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
            EXPECT_EQ(WTERMSIG(status), second);
        }
    }
}

TEST(TerminationSignals, WhatWasThereBeforeComesBackAfterwards) {
    const int status = in_child([] {
        { platform::TerminationSignals signals; }
        ::signal(SIGHUP, SIG_IGN);
        {
            platform::TerminationSignals signals;
            ::raise(SIGHUP);
            if (signals.take() != SIGHUP) ::_exit(20);
        }
        ::raise(SIGHUP);  // ignored again, as before
        ::_exit(0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
