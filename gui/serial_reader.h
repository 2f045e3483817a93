#pragma once
// Reads every open serial line on a thread of its own, as soon as bytes come, and keeps the
// pieces in the order they were read. The program's thread takes them when it is free: what
// came on several lines while it was busy (a handler sleeping, a box open) is then handed over
// in the order it came, not in the order of the lines. Only reading happens on this thread;
// writing, closing and the hand-over stay on the program's thread.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace gui {

class SerialReader {
  public:
    using Clock = std::chrono::steady_clock;
    struct Piece {
        int line;  // the id add() gave
        std::vector<std::uint8_t> bytes;
        // When they were read: they came on the line by then (the thread reads as soon as
        // bytes come). Bytes read at different moments are different pieces.
        Clock::time_point read_at;
    };

    // What one line keeps for the program at most between two take() calls; bytes beyond it
    // are read and dropped, as a full receive buffer drops them. A line that floods while the
    // program sleeps cannot exhaust memory.
    static constexpr std::size_t kMaxWaitingBytes = 64 * 1024;

    // `wake` is called on the reader's thread when pieces start to wait or a line hangs up
    // (once until take()).
    explicit SerialReader(std::function<void()> wake);
    ~SerialReader();  // stops the thread; the descriptors stay open
    SerialReader(const SerialReader&) = delete;
    SerialReader& operator=(const SerialReader&) = delete;

    // Starts reading a non-blocking descriptor; returns the line's id.
    int add(int fd);
    // Stops reading the line and drops what was read of it and not taken; once this returns
    // the descriptor is not touched any more and may be closed.
    void remove(int line);
    // Everything read so far, in the order it was read.
    std::vector<Piece> take();
    // Reads now, on the caller's thread, what the driver still holds for the line, behind the
    // pieces read before (the next take() has it): the program need not wait for the thread to
    // see what has already come. Nothing is ever dropped to empty a line: the program takes
    // what came and drops it itself.
    void read_now(int line);
    // The lines that hung up since the last call (each once); they are not read any more.
    std::vector<int> take_gone();

  private:
    struct Line {
        int id;
        int fd;
        bool dead = false;        // the line is gone (hang-up): polling it again would spin
        std::size_t waiting = 0;  // bytes of it in pieces_
    };

    void run();
    void notify_thread();
    // Reads what the line has into pieces_ (up to kMaxWaitingBytes waiting) and says how many
    // bytes it read, dropped ones included; `failed` when reading showed the line is gone.
    std::size_t read_line(Line& line, bool& failed);

    std::function<void()> wake_;
    std::mutex mutex_;
    std::vector<Line> lines_;
    std::vector<Piece> pieces_;
    std::vector<int> gone_;
    int next_id_ = 1;
    bool stop_ = false;
    std::atomic<bool> woken_{false};
    int wake_pipe_[2] = {-1, -1};
    std::thread thread_;
};

}  // namespace gui
