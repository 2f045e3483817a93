#include "gui/serial_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace gui {

namespace {
constexpr int kReadsPerRound = 16;
}  // namespace

SerialReader::SerialReader(std::function<void()> wake) : wake_(std::move(wake)) {
    if (::pipe2(wake_pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        wake_pipe_[0] = wake_pipe_[1] = -1;
        return;  // without the pipe the thread could not be stopped: nothing is read then
    }
    thread_ = std::thread([this] { run(); });
}

SerialReader::~SerialReader() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    notify_thread();
    if (thread_.joinable()) thread_.join();
    for (int fd : wake_pipe_) {
        if (fd >= 0) ::close(fd);
    }
}

int SerialReader::add(int fd) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const int id = next_id_++;
    lines_.push_back(Line{.id = id, .fd = fd});
    notify_thread();
    return id;
}

void SerialReader::remove(int line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(lines_, [&](const Line& l) { return l.id == line; });
    std::erase_if(pieces_, [&](const Piece& p) { return p.line == line; });
    std::erase(gone_, line);
    notify_thread();  // the thread may be polling the descriptor still: it looks again
}

std::vector<SerialReader::Piece> SerialReader::take() {
    std::vector<Piece> taken;
    const std::lock_guard<std::mutex> lock(mutex_);
    taken.swap(pieces_);
    for (Line& l : lines_) l.waiting = 0;
    woken_ = false;
    return taken;
}

void SerialReader::read_now(int line) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto it =
        std::find_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.id == line; });
    if (it == lines_.end() || it->dead) return;
    // One bounded round, as the thread reads: what the driver holds fits in it, and a line
    // that never runs dry cannot keep the caller here.
    bool failed = false;
    read_line(*it, failed);
    if (failed) {
        it->dead = true;
        gone_.push_back(it->id);
    }
}

std::vector<int> SerialReader::take_gone() {
    std::vector<int> gone;
    const std::lock_guard<std::mutex> lock(mutex_);
    gone.swap(gone_);
    return gone;
}

void SerialReader::notify_thread() {
    if (wake_pipe_[1] < 0) return;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_pipe_[1], &byte, 1);
}

std::size_t SerialReader::read_line(Line& line, bool& failed) {
    std::uint8_t buffer[4096];
    std::size_t total = 0;
    failed = false;
    // One moment for the round: what it reads came by then, and joins no piece read before.
    const Clock::time_point read_at = Clock::now();
    bool joined = false;
    // A bounded round: a line that never runs dry must not keep the lock from the program's
    // thread; what is left is read after the next poll().
    for (int reads = 0; reads < kReadsPerRound; ++reads) {
        const ssize_t n = ::read(line.fd, buffer, sizeof buffer);
        if (n > 0) {
            total += static_cast<std::size_t>(n);
            // What does not fit is dropped: the program has not taken what came before.
            const std::size_t kept =
                std::min(static_cast<std::size_t>(n), kMaxWaitingBytes - line.waiting);
            if (kept == 0) continue;
            line.waiting += kept;
            if (joined) {
                pieces_.back().bytes.insert(pieces_.back().bytes.end(), buffer, buffer + kept);
            } else {
                pieces_.push_back(
                    {line.id, std::vector<std::uint8_t>(buffer, buffer + kept), read_at});
                joined = true;
            }
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        // 0: nothing more now (a raw line that never waits); EAGAIN likewise; any other error
        // (EIO: the other end of a pty is gone) means the line is lost.
        failed = n < 0 && errno != EAGAIN && errno != EWOULDBLOCK;
        return total;
    }
    return total;
}

void SerialReader::run() {
    std::vector<Line> watched;
    std::vector<pollfd> fds;
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) return;
            watched.clear();
            for (const Line& l : lines_) {
                if (!l.dead) watched.push_back(l);
            }
        }
        fds.assign(1, pollfd{wake_pipe_[0], POLLIN, 0});
        for (const Line& l : watched) fds.push_back(pollfd{l.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) return;
        if (fds[0].revents != 0) {
            char drain[64];
            while (::read(wake_pipe_[0], drain, sizeof drain) > 0) {
            }
        }

        bool read_any = false;
        bool hung_up_any = false;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            for (std::size_t i = 0; i < watched.size(); ++i) {
                if (fds[i + 1].revents == 0) continue;
                // Only a line still registered is read: a removed one may be closed already.
                auto it = std::find_if(lines_.begin(), lines_.end(),
                                       [&](const Line& l) { return l.id == watched[i].id; });
                if (it == lines_.end()) continue;
                bool failed = false;
                const std::size_t got = read_line(*it, failed);
                read_any = read_any || got > 0;
                const bool hung_up = (fds[i + 1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
                if (failed || (got == 0 && hung_up)) {
                    it->dead = true;
                    gone_.push_back(it->id);
                    hung_up_any = true;
                }
            }
        }
        if ((read_any || hung_up_any) && !woken_.exchange(true) && wake_) wake_();
    }
}

}  // namespace gui
