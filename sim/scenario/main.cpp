// zemscenario: plays a scenario script against the program on the virtual clock and prints
// what happened; with an expected output, compares and reports the first difference.
//   zemscenario SCRIPT              print the events
//   zemscenario SCRIPT EXPECTED     exit 0 when the events are EXPECTED's lines, else 1

#include <fstream>
#include <iostream>
#include <sstream>

#include "sim/scenario/player.h"

namespace {

bool read_file(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: zemscenario SCRIPT [EXPECTED]\n";
        return 2;
    }
    std::string text;
    if (!read_file(argv[1], text)) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }
    std::vector<scenario::Step> steps;
    if (std::string e = scenario::parse_script(text, steps); !e.empty()) {
        std::cerr << argv[1] << ": " << e << "\n";
        return 2;
    }
    std::ostringstream events;
    const std::string error = scenario::play(steps, events);
    if (!error.empty()) {
        std::cout << events.str();
        std::cerr << argv[1] << ": " << error << "\n";
        return 2;
    }
    if (argc == 2) {
        std::cout << events.str();
        return 0;
    }
    std::string expected;
    if (!read_file(argv[2], expected)) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 2;
    }
    std::istringstream got_lines(events.str()), want_lines(expected);
    std::string got, want;
    for (int line = 1;; ++line) {
        const bool more_got = static_cast<bool>(std::getline(got_lines, got));
        const bool more_want = static_cast<bool>(std::getline(want_lines, want));
        if (!more_got && !more_want) return 0;
        if (!more_want || !more_got || got != want) {
            std::cout << events.str();
            std::cerr << "first difference at line " << line
                      << ":\n  expected: " << (more_want ? want : "(end)")
                      << "\n  got:      " << (more_got ? got : "(end)") << "\n";
            return 1;
        }
    }
}
