/*
 * Starts a private X server once and points Qt at it, then runs xdotool as a child process whose
 * end is polled while the Qt loop runs. The pid_ field carries the child's state: nonzero while it
 * is still to be reaped, 0 when it never started or is done with.
 */
#include "tests/gui/on_x/real_input.h"

#include <spawn.h>
#include <sys/wait.h>

#include <QCoreApplication>
#include <cstdlib>
#include <memory>

#include "tests/gui/gui_test_support.h"
#include "tests/support/private_x_server.h"

extern char** environ;

namespace gui_test {

const std::string& screen_problem() {
    static const std::string problem = []() -> std::string {
        if (QCoreApplication::instance() != nullptr) return "the application already runs";
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
            return "xdotool is not installed (scripts/setup installs it)";
        }
        std::string why;
        std::unique_ptr<test_support::PrivateXServer> server =
            test_support::PrivateXServer::start(why);
        if (!server) return why;
        ::setenv("DISPLAY", server->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Released from its owner so that no destructor runs when this lambda returns or at exit.
        static test_support::PrivateXServer* kept = server.release();
        (void)kept;
        return "";
    }();
    return problem;
}

XdotoolRun::XdotoolRun(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "xdotool", nullptr, nullptr, argv.data(), environ) != 0) pid_ = 0;
}

XdotoolRun::~XdotoolRun() {
    (void)ended(kRealInputWaitMs);
}

bool XdotoolRun::ended(int ms) {
    if (pid_ == 0) return true;
    const bool done = wait_until(
        [&] {
            int status = 0;
            // With WNOHANG, 0 means the child still runs; its pid, or -1 for an error, ends the
            // wait.
            return ::waitpid(pid_, &status, WNOHANG) != 0;
        },
        ms);
    if (done) pid_ = 0;
    return done;
}

bool run_xdotool(std::vector<std::string> args) {
    XdotoolRun run(std::move(args));
    // started() has to be asked first, because ended() clears pid_ and also returns true when
    // nothing was started.
    return run.started() && run.ended(kRealInputWaitMs);
}

}  // namespace gui_test
