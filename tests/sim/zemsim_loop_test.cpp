// zemsim's loop run in-process on real ptys: a program writes a query to the current board's
// line and reads the answer back. Every wait is a poll() with a time-out.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "link/link_codes.h"
#include "link/link_word.h"
#include "sim/zemsim/sim_loop.h"

namespace {

using namespace zlink;

class ZemsimLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(loop.ok()) << loop.error();
        runner = std::thread([this] { rc = loop.run(); });
    }
    void TearDown() override {
        loop.request_stop();
        if (runner.joinable()) runner.join();
        for (int fd : fds) ::close(fd);
        EXPECT_EQ(rc, 0);
    }

    // Opens a board's line the way the program does: raw, 4-byte words.
    int open_line(Board board) {
        const int fd = ::open(loop.slave_path(board).c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        EXPECT_GE(fd, 0);
        termios tio{};
        ::tcgetattr(fd, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(fd, TCSANOW, &tio);
        fds.push_back(fd);
        return fd;
    }

    static void write_all(int fd, const std::uint8_t* bytes, std::size_t n) {
        ASSERT_EQ(::write(fd, bytes, n), static_cast<ssize_t>(n));
    }

    // Reads words until `count` arrived or `timeout_ms` passed without all of them.
    static std::vector<float> read_words(int fd, std::size_t count, int timeout_ms) {
        std::vector<std::uint8_t> bytes;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        while (bytes.size() < count * 4) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) break;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            std::uint8_t buf[64];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            bytes.insert(bytes.end(), buf, buf + n);
        }
        std::vector<float> words;
        for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
            words.push_back(decode_word(std::span(bytes).subspan(i).first<4>()));
        }
        return words;
    }

    sim::TestSet set;
    sim::SimLoop loop{set};
    std::thread runner;
    int rc = -1;
    std::vector<int> fds;
};

TEST_F(ZemsimLoop, ListsTheThreeLinesByComPort) {
    const std::string listing = loop.listing();
    EXPECT_EQ(listing, "COM3 " + loop.slave_path(Board::Wave) + "\nCOM2 " +
                           loop.slave_path(Board::Volt) + "\nCOM4 " + loop.slave_path(Board::Cur) +
                           "\n");
    EXPECT_NE(loop.slave_path(Board::Wave), loop.slave_path(Board::Cur));
    EXPECT_EQ(loop.conf_fragment().substr(0, 7), "COM3 = ");
}

TEST_F(ZemsimLoop, TheCurrentBoardAnswersTheModelQueryOverItsPty) {
    const int cur = open_line(Board::Cur);
    const WordBytes query = encode_word(CUR_QUERY_MODEL);
    write_all(cur, query.data(), query.size());
    EXPECT_EQ(read_words(cur, 2, 3000), (std::vector<float>{CUR_MODEL_REPLY, 3.0f}));
}

TEST_F(ZemsimLoop, AWordSentInPiecesIsStillOneWord) {
    const int cur = open_line(Board::Cur);
    const WordBytes query = encode_word(CUR_QUERY_MODEL);
    write_all(cur, query.data(), 1);
    // Nothing may come back for a partial word.
    EXPECT_TRUE(read_words(cur, 1, 100).empty());
    write_all(cur, query.data() + 1, 3);
    EXPECT_EQ(read_words(cur, 2, 3000), (std::vector<float>{CUR_MODEL_REPLY, 3.0f}));
}

TEST_F(ZemsimLoop, OnlyTheAddressedBoardAnswers) {
    const int wave = open_line(Board::Wave);
    const int cur = open_line(Board::Cur);
    const WordBytes query = encode_word(CUR_QUERY_MODEL);
    write_all(wave, query.data(), query.size());  // the waveform board has no such command
    write_all(cur, query.data(), query.size());
    EXPECT_EQ(read_words(cur, 2, 3000).size(), 2u);
    EXPECT_TRUE(read_words(wave, 1, 100).empty());
}

TEST(ZemsimLoopStop, StopsPromptlyWhenAskedBeforeItRuns) {
    sim::TestSet set;
    sim::SimLoop loop(set);
    ASSERT_TRUE(loop.ok()) << loop.error();
    loop.request_stop();
    EXPECT_EQ(loop.run(), 0);
}

}  // namespace
