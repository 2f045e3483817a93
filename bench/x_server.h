#pragma once
// The X server the benches that time windows show them on, as the operator's window is shown
// (the operator's program runs on an X server, not offscreen).
//
// Without a window manager an X server resets when its last client leaves, and a window
// started during that reset waits for it: a bench that starts programs one after the other
// holds a client of its own on the server for its whole life, so that every program meets a
// settled server.

#include <sys/types.h>

#include <memory>
#include <string>

struct xcb_connection_t;

namespace bench {

// A client held on an X server for the object's life.
class HeldXClient {
  public:
    // Connects to `display` (":N"); `connected()` says whether that worked.
    explicit HeldXClient(const std::string& display);
    ~HeldXClient();
    HeldXClient(const HeldXClient&) = delete;
    HeldXClient& operator=(const HeldXClient&) = delete;

    bool connected() const { return connection_ != nullptr; }

  private:
    xcb_connection_t* connection_ = nullptr;
};

// An Xvfb of the bench's own, 1024x768 at 24 bits as the demo's, on a display number it picks
// itself, with a client held on it. It is started to end at its next reset: when the held
// client and every window's program have left, however the bench ended (killed too), the
// server ends as well.
class PrivateXServer {
  public:
    // Starts it and waits until it takes clients (10 s at most); nullptr, with the reason in
    // `problem`, when that failed.
    static std::unique_ptr<PrivateXServer> start(std::string& problem);
    // Lets go of the held client, so the server ends; waited for 5 s at most, then killed.
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    const std::string& display() const { return display_; }

  private:
    PrivateXServer(pid_t pid, std::string display);

    pid_t pid_;
    std::string display_;
    std::unique_ptr<HeldXClient> held_;
};

// The screen for the windows of a bench: the one QT_QPA_PLATFORM names when it is set (with
// DISPLAY for "xcb"), else an X server of the bench's own, which DISPLAY and QT_QPA_PLATFORM
// then name for this process and the programs it starts. A client is held on an X server
// either way. Exits with status 1 and the reason when no X server could be started.
class BenchScreen {
  public:
    explicit BenchScreen(const char* bench_name);
    // The platform the windows go to ("xcb", "offscreen", ...).
    std::string platform() const;

  private:
    std::unique_ptr<PrivateXServer> own_;
    std::unique_ptr<HeldXClient> held_;
};

}  // namespace bench
