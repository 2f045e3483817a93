#pragma once
// The far end of a serial line in tests: the master side of a pseudo-terminal, whose slave
// path the serial layer under test opens. Non-blocking; every wait is bounded.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace test_support {

class PtyMaster {
  public:
    using Bytes = std::vector<std::uint8_t>;

    PtyMaster();
    ~PtyMaster();
    PtyMaster(const PtyMaster&) = delete;
    PtyMaster& operator=(const PtyMaster&) = delete;

    // False when no pseudo-terminal could be had.
    bool ok() const { return master_ >= 0 && !slave_path_.empty(); }
    const std::string& slave_path() const { return slave_path_; }

    // One write of all the bytes; true when the line took them all at once.
    bool write(std::span<const std::uint8_t> bytes) const;
    // Writes what the line takes at once, without waiting.
    void write_some(std::span<const std::uint8_t> bytes) const;
    // Writes all the bytes, waiting for room up to `timeout_ms` each time; true when all went.
    bool write_all(std::span<const std::uint8_t> bytes, int timeout_ms = 3000) const;
    // The same for a list of bytes written in place ({1, 2, 3, 4}).
    bool write(const Bytes& bytes) const { return write(std::span<const std::uint8_t>(bytes)); }
    void write_some(const Bytes& bytes) const { write_some(std::span<const std::uint8_t>(bytes)); }
    bool write_all(const Bytes& bytes, int timeout_ms = 3000) const {
        return write_all(std::span<const std::uint8_t>(bytes), timeout_ms);
    }

    // What has come from the other end so far, without waiting.
    Bytes read_available() const;
    // Reads until `count` bytes came or nothing comes for `timeout_ms`.
    Bytes read_until(std::size_t count, int timeout_ms = 2000) const;

    // Waits until the slave's reader has read everything sent so far, within `timeout_ms`.
    // Looks through a descriptor of its own on the slave, which reads nothing. Sure for what
    // fits the slave's input queue (4 KiB); of a larger flood the pty may still hold a rest
    // while the reader is between emptying the queue and the push of that rest.
    bool wait_until_taken(int timeout_ms = 3000) const;

    // Waits until the slave's input queue holds at least `count` bytes not read yet, within
    // `timeout_ms`: what was written has come on the line and waits there (for a slave that
    // nobody reads meanwhile). Looks as wait_until_taken() does.
    bool wait_until_held(std::size_t count, int timeout_ms = 3000) const;

    // Closes the master side: the slave then reports a hang-up.
    void close();

  private:
    bool wait_for(short events, int timeout_ms) const;
    // Looks at the slave's input through a descriptor of its own, which reads nothing, until
    // `done` says so or the time is up.
    bool wait_on_slave(int timeout_ms, const std::function<bool(int look)>& done) const;

    int master_ = -1;
    std::string slave_path_;
};

}  // namespace test_support
