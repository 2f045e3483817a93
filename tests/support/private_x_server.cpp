/*
 * Starts an Xvfb, learns its display number through a pipe and keeps one client connected to it.
 * start() goes from spawn to number to client, and each failure on the way ends the process if it
 * was started and returns nullptr with a reason. The destructor drops the client, which lets a
 * server started with -terminate end by itself, and then collects the process.
 */
#include "tests/support/private_x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <thread>
#include <vector>

extern char** environ;

namespace test_support {

namespace {

using Clock = std::chrono::steady_clock;

// Waits for `pid` to end until `deadline`; whether it ended.
bool reaped_by(pid_t pid, Clock::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        // A negative answer, such as no child of that number, also counts as ended: there is
        // nothing left to wait for.
        if (ended == pid || ended < 0) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Collects the process in every case: after SIGKILL the wait has no limit, so no zombie stays
// behind.
void end_process(pid_t pid) {
    if (reaped_by(pid, Clock::now() + std::chrono::seconds(5))) return;
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// What Xvfb wrote to `fd` (its display number and a new line) within `deadline`; "" when
// nothing came.
std::string read_display_number(int fd, Clock::time_point deadline) {
    std::string text;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return "";
        pollfd p{fd, POLLIN, 0};
        // A timeout or an interrupted poll goes round again, where the time left is worked out
        // anew and ends the wait once it is used up.
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // End of file means that no writer is left, so the wait ends before the deadline.
        if (n <= 0) return "";
        // The number may come in pieces, "9" and then "9\n", so text is gathered up to the new
        // line.
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text.substr(0, text.find('\n'));
}

}  // namespace

HeldXClient::HeldXClient(const std::string& display) {
    xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
    // xcb_connect hands back an object even when it fails, and that one must be disconnected too.
    if (xcb_connection_has_error(c) != 0) {
        xcb_disconnect(c);
        return;
    }
    connection_ = c;
}

HeldXClient::~HeldXClient() {
    if (connection_ != nullptr) xcb_disconnect(connection_);
}

std::unique_ptr<PrivateXServer> PrivateXServer::start(std::string& problem) {
    int ready[2];
    if (::pipe(ready) != 0) {
        problem = "no pipe";
        return nullptr;
    }
    ::fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    // The write end stays open across the exec under the same number, which is how Xvfb can be
    // told it as text; the read end is closed there.
    std::string fd_text = std::to_string(ready[1]);
    std::vector<std::string> args = {"Xvfb",        "-displayfd", fd_text, "-screen",   "0",
                                     "1024x768x24", "-nolisten",  "tcp",   "-terminate"};
    // These pointers reach into the strings of args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ready[1]);
    if (spawned != 0) {
        ::close(ready[0]);
        problem = "Xvfb could not be started (is it installed? scripts/setup installs it)";
        return nullptr;
    }
    // The parent's write end is closed by now, so an Xvfb that dies early gives end of file here.
    const std::string number =
        read_display_number(ready[0], Clock::now() + std::chrono::seconds(10));
    ::close(ready[0]);
    if (number.empty()) {
        ::kill(pid, SIGTERM);
        end_process(pid);
        problem = "Xvfb did not take clients within 10 s";
        return nullptr;
    }
    // From here on the object owns the process: the return below for a refused client ends it
    // through the destructor.
    std::unique_ptr<PrivateXServer> server(new PrivateXServer(pid, ":" + number));
    if (!server->held_->connected()) {
        problem = "Xvfb on " + server->display_ + " refused a client";
        return nullptr;
    }
    return server;
}

// held_ connects with display_, so display_ must stay declared before it.
PrivateXServer::PrivateXServer(pid_t pid, std::string display)
    : pid_(pid), display_(std::move(display)), held_(std::make_unique<HeldXClient>(display_)) {}

PrivateXServer::~PrivateXServer() {
    // A server that never had the held client would not reset: it is told to end.
    const bool held = held_->connected();
    // The client has to leave before the wait for the process, or the server would have no reset
    // to end at.
    held_.reset();
    if (!held) ::kill(pid_, SIGTERM);
    end_process(pid_);
}

}  // namespace test_support
