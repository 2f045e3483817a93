// The serial reader: what comes on several lines is kept in the order it came, until the
// program's thread takes it.

#include "gui/serial_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_tty.h"
#include "tests/support/pty_master.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

// A pty: the test writes on the master side, the reader reads the raw slave line.
class Line {
  public:
    Line() {
        if (master.ok()) {
            device_ =
                platform::TtySerialDevice::open(master.slave_path(), platform::SerialSettings{});
        }
    }

    bool ok() const { return device_ != nullptr; }
    int fd() const { return device_->fd(); }
    void send(const Bytes& bytes) const { ASSERT_TRUE(master.write(bytes)); }
    // Sends, and waits until the reader has read it (the program still takes nothing).
    void send_and_wait_until_read(const Bytes& bytes) const {
        send(bytes);
        ASSERT_TRUE(master.wait_until_taken());
    }

    test_support::PtyMaster master;

  private:
    std::unique_ptr<platform::TtySerialDevice> device_;
};

// Counts the reader's wake calls, which come on the reader's own thread.
class Wakes {
  public:
    std::function<void()> callback() {
        return [this] {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++count_;
            changed_.notify_all();
        };
    }
    bool wait_for(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, 3s, [&] { return count_ >= count; });
    }
    int count() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return count_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int count_ = 0;
};

// A stream whose every byte says where it stood.
Bytes numbered_bytes(std::size_t n) {
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251);
    return bytes;
}

// Takes pieces until `bytes` bytes came in all, waiting for the reader's wake between takes
// (a take makes the next piece wake again); stops when no wake comes for a few seconds.
std::vector<gui::SerialReader::Piece> take_bytes(gui::SerialReader& reader, Wakes& wakes,
                                                 std::size_t bytes) {
    std::vector<gui::SerialReader::Piece> all;
    std::size_t total = 0;
    for (;;) {
        const int woken = wakes.count();
        for (auto& piece : reader.take()) {
            total += piece.bytes.size();
            all.push_back(std::move(piece));
        }
        if (total >= bytes || !wakes.wait_for(woken + 1)) return all;
    }
}

// A thread of this process as /proc/self/task shows it: its state letter ('S' asleep in a
// call, 'R' running ...) and how often it has given up the processor.
struct ThreadLook {
    char state = '?';
    long switches = -1;
};

ThreadLook look_at(const std::string& thread) {
    ThreadLook look;
    std::ifstream status("/proc/self/task/" + thread + "/status");
    long total = 0;
    int counts = 0;
    for (std::string line; std::getline(status, line);) {
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "State:") {
            fields >> look.state;
        } else if (name == "voluntary_ctxt_switches:" || name == "nonvoluntary_ctxt_switches:") {
            long count = 0;
            fields >> count;
            total += count;
            ++counts;
        }
    }
    if (counts == 2) look.switches = total;
    return look;
}

// The one thread that `start` adds to this process (empty when not exactly one).
std::string thread_started_by(const std::function<void()>& start) {
    const auto ids = [] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
            found.insert(entry.path().filename().string());
        }
        return found;
    };
    const std::set<std::string> before = ids();
    start();
    std::vector<std::string> added;
    std::ranges::set_difference(ids(), before, std::back_inserter(added));
    return added.size() == 1 ? added[0] : std::string();
}

// Waits until the thread is asleep in a call, within a few seconds.
bool asleep(const std::string& thread) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (look_at(thread).state != 'S') {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::yield();
    }
    return true;
}

// Waits until the reader has read all that came on the line, also a flood larger than the
// line's input queue: the line is found empty while the reader's thread sleeps throughout, so
// it was not between taking a full queue and the pty's pushing on what it still held.
bool read_all(const Line& line, const std::string& reader_thread) {
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < deadline) {
        const ThreadLook before = look_at(reader_thread);
        if (before.state == 'S' && line.master.wait_until_taken()) {
            const ThreadLook after = look_at(reader_thread);
            if (after.state == 'S' && after.switches == before.switches) return true;
        }
        std::this_thread::yield();
    }
    return false;
}

TEST(SerialReader, PiecesOfSeveralLinesComeOutInTheOrderTheyCame) {
    Line a, b;
    ASSERT_TRUE(a.ok() && b.ok());
    Wakes wakes;
    gui::SerialReader reader(wakes.callback());
    const int line_a = reader.add(a.fd());
    const int line_b = reader.add(b.fd());

    // The program is busy: nothing is taken while the words come.
    b.send_and_wait_until_read({1, 1, 1, 1});
    a.send_and_wait_until_read({2, 2, 2, 2});
    b.send({3, 3, 3, 3});
    ASSERT_TRUE(wakes.wait_for(1));
    const auto pieces = take_bytes(reader, wakes, 12);
    std::vector<std::pair<int, Bytes>> seen;
    for (const auto& piece : pieces) seen.emplace_back(piece.line, piece.bytes);
    EXPECT_EQ(seen, (std::vector<std::pair<int, Bytes>>{
                        {line_b, {1, 1, 1, 1}}, {line_a, {2, 2, 2, 2}}, {line_b, {3, 3, 3, 3}}}));
    EXPECT_TRUE(reader.take().empty());
}

// The program's thread reads a line now (it is to look at what came before the thread has
// read it): what the driver held joins the pieces behind what came before it on the other
// lines, and nothing of the line is dropped. A line removed is not read any more, and what was
// read of it and not taken is dropped.
TEST(SerialReader, ReadingALineNowKeepsTheOrderAndRemovingOneDropsWhatWasNotTaken) {
    Line a, b;
    ASSERT_TRUE(a.ok() && b.ok());
    Wakes wakes;
    gui::SerialReader reader(wakes.callback());
    const int line_b = reader.add(b.fd());
    b.send_and_wait_until_read({1, 1, 1, 1});
    // Line a's word has come and waits in its driver before the reader watches the line; the
    // thread and the program's read then race for it, and either way it is there at once.
    a.send({2, 2, 2, 2});
    ASSERT_TRUE(a.master.wait_until_held(4));
    const int line_a = reader.add(a.fd());
    reader.read_now(line_a);
    std::vector<std::pair<int, Bytes>> seen;
    for (const auto& piece : reader.take()) seen.emplace_back(piece.line, piece.bytes);
    EXPECT_EQ(seen,
              (std::vector<std::pair<int, Bytes>>{{line_b, {1, 1, 1, 1}}, {line_a, {2, 2, 2, 2}}}));

    b.send_and_wait_until_read({4, 4, 4, 4});
    reader.remove(line_b);  // not read any more, and what was read of it is dropped
    b.send({5, 5, 5, 5});
    a.send({6, 6, 6, 6});
    const auto after = take_bytes(reader, wakes, 4);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].line, line_a);
    EXPECT_EQ(after[0].bytes, (Bytes{6, 6, 6, 6}));
}

TEST(SerialReader, ALineWhoseOtherEndIsGoneLeavesTheOthersWorking) {
    Line a, b;
    ASSERT_TRUE(a.ok() && b.ok());
    Wakes wakes;
    std::unique_ptr<gui::SerialReader> started;
    const std::string reader_thread =
        thread_started_by([&] { started = std::make_unique<gui::SerialReader>(wakes.callback()); });
    ASSERT_FALSE(reader_thread.empty());
    gui::SerialReader& reader = *started;
    const int line_a = reader.add(a.fd());
    const int line_b = reader.add(b.fd());
    a.master.close();  // the slave now reports a hang-up for good
    ASSERT_TRUE(wakes.wait_for(1));
    EXPECT_EQ(reader.take_gone(), std::vector<int>{line_a});
    // The reader does not spin on the dead line: it waits in its poll like a quiet one.
    EXPECT_TRUE(asleep(reader_thread));
    b.send({7, 7, 7, 7});
    const auto pieces = take_bytes(reader, wakes, 4);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].line, line_b);
    EXPECT_EQ(pieces[0].bytes, (Bytes{7, 7, 7, 7}));
}

// A line that floods while the program takes nothing keeps the bytes that came first, up to
// the limit; the rest is dropped, and after a take the line is kept again from empty.
TEST(SerialReader, AFloodWhileNothingIsTakenKeepsWhatCameFirstUpToTheLimit) {
    Line a;
    ASSERT_TRUE(a.ok());
    Wakes wakes;
    std::unique_ptr<gui::SerialReader> started;
    const std::string reader_thread =
        thread_started_by([&] { started = std::make_unique<gui::SerialReader>(wakes.callback()); });
    ASSERT_FALSE(reader_thread.empty());
    gui::SerialReader& reader = *started;
    const int line_a = reader.add(a.fd());

    const Bytes flood = numbered_bytes(4 * gui::SerialReader::kMaxWaitingBytes);
    ASSERT_TRUE(a.master.write_all(flood));
    ASSERT_TRUE(read_all(a, reader_thread));
    Bytes kept;
    for (const auto& piece : reader.take()) {
        EXPECT_EQ(piece.line, line_a);
        kept.insert(kept.end(), piece.bytes.begin(), piece.bytes.end());
    }
    EXPECT_EQ(kept.size(), gui::SerialReader::kMaxWaitingBytes);
    EXPECT_TRUE(std::equal(kept.begin(), kept.end(), flood.begin()));

    a.send({9, 9, 9, 9});
    const auto after = take_bytes(reader, wakes, 4);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].bytes, (Bytes{9, 9, 9, 9}));
}

// The reader stops promptly even while a line floods, and once it is gone it calls nobody.
TEST(SerialReader, StoppingWhileALineFloodsEndsAndWakesNobodyAfterwards) {
    Line a;
    ASSERT_TRUE(a.ok());
    Wakes wakes;
    const auto count = wakes.callback();
    std::atomic<bool> reader_gone{false};
    std::atomic<int> late_wakes{0};
    auto reader = std::make_unique<gui::SerialReader>([&] {
        if (reader_gone) ++late_wakes;
        count();
    });
    reader->add(a.fd());

    std::atomic<bool> flooding{true};
    std::thread writer([&] {
        const Bytes chunk = numbered_bytes(4096);
        while (flooding) {
            a.master.write_some(chunk);
            std::this_thread::yield();
        }
    });
    EXPECT_TRUE(wakes.wait_for(1));
    reader->take();  // so that a wake is due again while it stops
    const auto stopping = std::chrono::steady_clock::now();
    reader.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, 1s);
    // The line floods on until the writer is stopped: nobody is woken for it any more.
    reader_gone = true;
    flooding = false;
    writer.join();
    EXPECT_EQ(late_wakes, 0);
}

}  // namespace
