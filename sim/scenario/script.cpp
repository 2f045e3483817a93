#include "sim/scenario/script.h"

#include <sstream>

namespace scenario {

std::string parse_script(const std::string& text, std::vector<Step>& steps) {
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> words;
        std::size_t i = 0;
        while (i < line.size()) {
            if (line[i] == ' ' || line[i] == '\t') {
                ++i;
                continue;
            }
            if (line[i] == '#') break;
            std::string word;
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < line.size()) {
                    const char c = line[i++];
                    if (c == '"') {
                        closed = true;
                        break;
                    }
                    if (c == '\\' && i < line.size()) {
                        word += line[i++];
                    } else {
                        word += c;
                    }
                }
                if (!closed) return "line " + std::to_string(number) + ": unterminated text";
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
            }
            words.push_back(word);
        }
        if (words.empty()) continue;
        Step step{number, words.front(), {words.begin() + 1, words.end()}};
        steps.push_back(std::move(step));
    }
    return {};
}

}  // namespace scenario
