#pragma once
// A scenario script: one step per line, a verb and its arguments (see README.md).

#include <string>
#include <vector>

namespace scenario {

struct Step {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;
};

// Splits the text into steps: blank lines and "#" comments are skipped, arguments are
// separated by blanks, a double-quoted argument may hold blanks (\" and \\ inside). Returns an
// error text naming the line, empty on success.
std::string parse_script(const std::string& text, std::vector<Step>& steps);

}  // namespace scenario
