#pragma once
// The X server the benches that time windows show them on, as the operator's window is shown
// (the operator's program runs on an X server, not offscreen).
//
// A bench that starts programs one after the other holds a client of its own on the server
// for its whole life, so that every program meets a settled server
// (tests/support/private_x_server.h).

#include <memory>
#include <string>

#include "tests/support/private_x_server.h"

namespace bench {

using test_support::HeldXClient;
using test_support::PrivateXServer;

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
