#pragma once
// Command line of zemsim.

#include <string>
#include <vector>

#include "sim/boards/test_set.h"

namespace sim {

struct ZemsimOptions {
    TestSetConfig config{};
    std::string conf_path;  // --conf FILE: also write the ports as a zemtest.conf fragment
    bool help = false;
};

inline constexpr const char* kZemsimUsage =
    "usage: zemsim [--model N] [--dut ct|pt] [--fault F]... [--conf FILE]\n"
    "  --model N    model word the current board reports: 3, 5, 6, 7 or any number\n"
    "               (default 3); 'none': the identity query goes unanswered\n"
    "  --dut ct|pt  device connected to the test set (default ct)\n"
    "  --fault F    silence | alarm:NAME[@TRIGGER][+MS] | send:W,W,...[@TRIGGER][+MS]\n"
    "               | value:MARKER=W | garbage[:N] | stray[:N]\n"
    "               | polarity (device wired the wrong way round) | open (not connected)\n"
    "  --conf FILE  write 'COMn = /dev/pts/N' lines to FILE\n";

// Returns an error text, empty on success.
std::string parse_options(const std::vector<std::string>& args, ZemsimOptions& out);

}  // namespace sim
