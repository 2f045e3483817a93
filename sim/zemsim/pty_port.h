#pragma once
// One pseudo-terminal standing in for a board's serial line. The program opens the slave path
// as its COM port; zemsim reads and writes the master side. zemsim keeps the slave open itself,
// so the master never reports a hang-up while no program is connected.

#include <string>

namespace sim {

class PtyPort {
  public:
    // Opens a pty in raw mode at 19200 baud. On failure returns a port that is not open and
    // puts the reason into `error`.
    static PtyPort open(std::string& error);

    PtyPort() = default;
    PtyPort(PtyPort&& other) noexcept;
    PtyPort& operator=(PtyPort&& other) noexcept;
    PtyPort(const PtyPort&) = delete;
    PtyPort& operator=(const PtyPort&) = delete;
    ~PtyPort();

    bool is_open() const { return master_ >= 0; }
    int master_fd() const { return master_; }  // non-blocking
    const std::string& slave_path() const { return slave_path_; }

  private:
    void close_all();

    int master_ = -1;
    int slave_ = -1;
    std::string slave_path_;
};

}  // namespace sim
