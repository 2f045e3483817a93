#pragma once
// An X server of a program's own (a bench, a test that needs the real window system), as the
// operator's program runs on one, not offscreen.
//
// Without a window manager an X server resets when its last client leaves, and a window
// started during that reset waits for it: a client is held on the server for the object's
// whole life, so that every program meets a settled server.

#include <sys/types.h>

#include <memory>
#include <string>

struct xcb_connection_t;

namespace test_support {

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

// An Xvfb of the program's own, 1024x768 at 24 bits as the demo's, on a display number it picks
// itself, with a client held on it. It is started to end at its next reset: when the held
// client and every window's program have left, however the program ended (killed too), the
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

}  // namespace test_support
