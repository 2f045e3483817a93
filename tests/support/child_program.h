#pragma once
// A program run by a test as a child process: started with the environment the test gives it,
// its standard output and error written to a file; its end awaited with a deadline, never
// longer. A child that still runs when the object goes is killed (SIGKILL) and collected, so
// that no test leaves one behind, whatever failed.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

class ChildProgram {
  public:
    // Starts `program` with `arguments` (after its name) and exactly the environment `environment`
    // ("NAME=value" each); its output goes to `output_file`. ok() tells whether it started.
    ChildProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                 const std::vector<std::string>& environment,
                 const std::filesystem::path& output_file);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    bool ok() const { return pid_ > 0 && end_fd_ >= 0; }
    pid_t pid() const { return pid_; }
    // Becomes readable once the child has ended (for a poll together with other descriptors).
    int end_fd() const { return end_fd_; }

    // Sends a signal while the child has not been collected; false when it could not be sent.
    bool signal(int signal_number) const;
    // Waits up to `limit` for the child's end and collects it: its wait status, or nothing when
    // it still runs.
    std::optional<int> wait_end(std::chrono::milliseconds limit);
    // Whether the child has ended (collected or not), without waiting.
    bool ended() const;

  private:
    pid_t pid_ = -1;
    int end_fd_ = -1;
    bool collected_ = false;
};

// The environment of this process, as "NAME=value" entries, without the names in `leave_out`.
std::vector<std::string> environment_without(const std::vector<std::string>& leave_out);

// How a wait status reads in a message ("exit 0", "signal 15").
std::string describe_wait_status(int status);

}  // namespace test_support
