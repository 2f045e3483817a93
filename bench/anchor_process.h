#pragma once
// An anchor program that a bench runs beside itself, in a process of its own, and talks to a
// line at a time: commands on its standard input, answers read from its standard output, every
// wait bounded. The process ends with the object (its input closed, then waited for a while,
// then killed).

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace bench {

class AnchorProcess {
  public:
    // Starts `program` with `arguments`; `problem()` is empty when it started.
    AnchorProcess(const std::string& program, const std::vector<std::string>& arguments);
    ~AnchorProcess();
    AnchorProcess(const AnchorProcess&) = delete;
    AnchorProcess& operator=(const AnchorProcess&) = delete;

    const std::string& problem() const { return problem_; }

    // Sends one line; false when the process does not take it.
    bool send(const std::string& line);
    // The next line it says, within `limit_ms`; nothing when it said none by then or ended.
    std::optional<std::string> next_line(int limit_ms);

  private:
    pid_t pid_ = 0;
    int to_ = -1;    // its standard input
    int from_ = -1;  // its standard output
    std::string pending_;
    std::string problem_;
};

}  // namespace bench
