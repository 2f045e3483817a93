/*
 * Settles which screen the windows go to through the process environment, which platform() reads
 * back. Construct a BenchScreen before anything reads DISPLAY or QT_QPA_PLATFORM.
 */
#include "bench/x_server.h"

#include <cstdio>
#include <cstdlib>

namespace bench {

BenchScreen::BenchScreen(const char* bench_name) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // An empty value counts as unset.
    if (platform == nullptr || *platform == '\0') {
        std::string problem;
        own_ = PrivateXServer::start(problem);
        if (!own_) {
            std::fprintf(stderr,
                         "%s: no X server for the windows: %s (QT_QPA_PLATFORM=offscreen shows "
                         "them offscreen)\n",
                         bench_name, problem.c_str());
            std::exit(1);
        }
        ::setenv("DISPLAY", own_->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        return;
    }
    const char* display = std::getenv("DISPLAY");
    // rfind at position 0 is a prefix test, so "xcb:" with options matches too; without DISPLAY no
    // client is held.
    if (std::string(platform).rfind("xcb", 0) == 0 && display != nullptr) {
        held_ = std::make_unique<HeldXClient>(display);
    }
}

std::string BenchScreen::platform() const {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return platform != nullptr ? platform : "";
}

}  // namespace bench
