// zemsim: the three measurement boards of the test set on three ptys, for the demo and for
// end-to-end tests. Prints where each board's line is and runs until SIGINT or SIGTERM.

#include <signal.h>

#include <cstdio>
#include <fstream>
#include <iostream>

#include "sim/zemsim/options.h"
#include "sim/zemsim/sim_loop.h"

namespace {

sim::SimLoop* g_loop = nullptr;

extern "C" void on_stop_signal(int) {
    if (g_loop != nullptr) g_loop->request_stop();
}

}  // namespace

int main(int argc, char** argv) {
    sim::ZemsimOptions options;
    const std::string error = sim::parse_options({argv + 1, argv + argc}, options);
    if (!error.empty()) {
        std::cerr << "zemsim: " << error << "\n" << sim::kZemsimUsage;
        return 2;
    }
    if (options.help) {
        std::cout << sim::kZemsimUsage;
        return 0;
    }

    sim::TestSet test_set(options.config);
    sim::SimLoop loop(test_set);
    if (!loop.ok()) {
        std::cerr << "zemsim: " << loop.error() << "\n";
        return 1;
    }
    if (!options.conf_path.empty()) {
        // Written beside and renamed over, so that a reader never sees a half-written file.
        const std::string partial = options.conf_path + ".partial";
        std::ofstream conf(partial);
        conf << loop.conf_fragment();
        conf.close();
        if (!conf || std::rename(partial.c_str(), options.conf_path.c_str()) != 0) {
            std::remove(partial.c_str());
            std::cerr << "zemsim: cannot write " << options.conf_path << "\n";
            return 1;
        }
    }
    std::cout << loop.listing() << std::flush;

    g_loop = &loop;
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const int rc = loop.run();
    g_loop = nullptr;
    return rc;
}
