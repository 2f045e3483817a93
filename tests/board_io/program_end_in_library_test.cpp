// The whole program (the zemtest executable, run as a child process in a program folder of the
// test's own, headless, its three board lines pseudo-terminals that nobody answers on) over a
// board library whose orderly end never returns (tests/board_io/hanging_end): a termination
// signal once the program is up must still end the process within the forced end's grace and
// the last word's limit, with the output idle; a signal repeated after the grace, while the
// last word hangs as well, ends it at once.
//
// The program's grace runs in real time (the forced end is the program's own clock): every case
// waits it out, about six seconds. Every wait is on a condition (the library's record grew, the
// identity query came on the line, the process ended) with a deadline; a child that outlives a
// failed case is killed.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/termination_signals.h"
#include "tests/support/case_name.h"
#include "tests/support/child_program.h"
#include "tests/support/pty_master.h"
#include "tests/support/temp_folder.h"

namespace board_io_test {
namespace {

namespace stdfs = std::filesystem;
using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// What the sanitizer build may add to the forced end's own times (starting the last word's
// thread, ending a process with a large shadow memory).
constexpr milliseconds kMargin{500};
constexpr milliseconds kStartUpLimit{30000};
// The latest end the program may take after the first signal: its grace, then the last word's
// limit.
constexpr milliseconds kForcedEndLatest =
    platform::kForcedEndGrace + platform::kLastWordLimit + kMargin;
// A signal that finds the signals' default action back ends the process at once.
constexpr milliseconds kAtOnce{500};

const char* const kIdleLevel = "level FF";
const char* const kStartUpLevel = "level FB";
const char* const kUninitialize = "uninitialize";

// The stand-in library's record of the calls it was asked, read as it grows.
class LibraryRecord {
  public:
    explicit LibraryRecord(const stdfs::path& file) : file_(file) {
        watch_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (watch_ >= 0) {
            ::inotify_add_watch(watch_, file.parent_path().c_str(),
                                IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE);
        }
    }
    ~LibraryRecord() {
        if (watch_ >= 0) ::close(watch_);
    }
    LibraryRecord(const LibraryRecord&) = delete;
    LibraryRecord& operator=(const LibraryRecord&) = delete;

    std::vector<std::string> lines() const {
        std::istringstream text(test_support::read_bytes(file_));
        std::vector<std::string> result;
        for (std::string line; std::getline(text, line);) result.push_back(line);
        return result;
    }

    // Waits until `holds` is true of the record, the process `end_fd` stands for has ended, or
    // `limit` has passed; whether `holds` came true.
    bool wait_until(const std::function<bool(const std::vector<std::string>&)>& holds, int end_fd,
                    milliseconds limit) const {
        const Clock::time_point deadline = Clock::now() + limit;
        for (;;) {
            if (holds(lines())) return true;
            const auto left =
                std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || watch_ < 0) return false;
            pollfd looks[2] = {{watch_, POLLIN, 0}, {end_fd, POLLIN, 0}};
            if (::poll(looks, 2, static_cast<int>(left)) < 0) continue;
            if ((looks[1].revents & POLLIN) != 0) return holds(lines());
            char events[4096];
            while (::read(watch_, events, sizeof events) > 0) {
            }
        }
    }

  private:
    stdfs::path file_;
    int watch_ = -1;
};

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The calls after the orderly end entered the library's uninitialise.
std::vector<std::string> after_uninitialize(const std::vector<std::string>& lines) {
    const auto at = std::find(lines.begin(), lines.end(), kUninitialize);
    return at == lines.end() ? std::vector<std::string>{}
                             : std::vector<std::string>(std::next(at), lines.end());
}

// The forced end has begun: its last word (the idle level) was written after the uninitialise.
bool last_word_written(const std::vector<std::string>& lines) {
    return contains(after_uninitialize(lines), kIdleLevel);
}

std::string text_of(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "; ";
    return text;
}

milliseconds since(Clock::time_point start) {
    return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

struct Ending {
    const char* name;
    bool last_word_hangs;  // the library's level writes block once its uninitialise was entered
    int repeat;            // sent once the forced end's last word was written (0: none)
    int ends_with;         // the signal the process ends with
};

// A failed case names itself rather than its bytes.
void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

const Ending kEndings[] = {
    {"TheLastWordReturns", false, 0, SIGTERM},
    {"TheLastWordHangsToo", true, 0, SIGTERM},
    {"ARepeatAfterTheGraceWhileTheLastWordHangs", true, SIGINT, SIGINT},
};

class EndHeldInsideTheLibrary : public testing::TestWithParam<Ending> {
  protected:
    // The program folder: the stand-in library as libKelvra.so, the three lines, no keyboard
    // and no spreadsheet (nothing else is started), the drives inside.
    void SetUp() override {
        ASSERT_TRUE(wave.ok() && volt.ok() && cur.ok());
        stdfs::copy_file(ZEM_HANGING_END_LIBRARY_FILE, folder / "libKelvra.so");
        folder.write_file("zemtest.conf", "COM3 = " + wave.slave_path() + "\n" +
                                              "COM2 = " + volt.slave_path() + "\n" +
                                              "COM4 = " + cur.slave_path() + "\n" +
                                              "drive.C = drives/C\n"
                                              "drive.D = drives/D\n"
                                              "keyboard =\n"
                                              "spreadsheet = no\n"
                                              "parport = " +
                                              (folder / "no-parport").string() + "\n");
        stdfs::create_directories(folder / "drives" / "C");
        stdfs::create_directories(folder / "drives" / "D");
    }

    std::vector<std::string> environment(bool last_word_hangs) const {
        std::vector<std::string> env =
            test_support::environment_without({"ZEMTEST_HOME", "QT_QPA_PLATFORM", "KELVRA_EC_SIM",
                                               "ZEM_HANGING_END_RECORD", "ZEM_HANGING_END_LEVELS"});
        env.push_back("ZEMTEST_HOME=" + folder.path().string());
        env.push_back("QT_QPA_PLATFORM=offscreen");
        env.push_back("ZEM_HANGING_END_RECORD=" + record_file.string());
        if (last_word_hangs) env.push_back("ZEM_HANGING_END_LEVELS=hang");
        return env;
    }

    std::string program_output() const { return folder.read_file("output.txt"); }

    test_support::TempFolder folder;
    test_support::PtyMaster wave, volt, cur;
    stdfs::path record_file = folder / "library-record" / "calls.txt";
};

TEST_P(EndHeldInsideTheLibrary, TheProcessEndsWithinTheGraceAndTheLastWordsLimit) {
    const Ending& c = GetParam();
    stdfs::create_directories(record_file.parent_path());
    const LibraryRecord record(record_file);
    test_support::ChildProgram program(ZEM_PROGRAM_FILE, {}, environment(c.last_word_hangs),
                                       folder / "output.txt");
    ASSERT_TRUE(program.ok()) << "zemtest did not start";

    // Up: the start-up output word is out and the identity query came on the current board's
    // line.
    ASSERT_TRUE(record.wait_until([](const auto& lines) { return contains(lines, kStartUpLevel); },
                                  program.end_fd(), kStartUpLimit))
        << "no start-up output word; library: " << text_of(record.lines())
        << "\nprogram: " << program_output();
    ASSERT_EQ(cur.read_until(4, static_cast<int>(kStartUpLimit.count())).size(), 4u)
        << "no identity query; program: " << program_output();

    const Clock::time_point first_signal = Clock::now();
    ASSERT_TRUE(program.signal(SIGTERM));

    std::optional<milliseconds> repeat_to_end;
    if (c.repeat != 0) {
        // The forced end has begun (the signals act by default again) and its last word hangs.
        ASSERT_TRUE(record.wait_until(last_word_written, program.end_fd(), kForcedEndLatest))
            << "the forced end's last word never came; library: " << text_of(record.lines());
        ASSERT_FALSE(program.ended()) << "ended before the repeat";
        const Clock::time_point repeat = Clock::now();
        ASSERT_TRUE(program.signal(c.repeat));
        const std::optional<int> status = program.wait_end(kForcedEndLatest);
        ASSERT_TRUE(status) << "alive " << since(repeat).count() << " ms after the repeat";
        repeat_to_end = since(repeat);
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.ends_with)
            << test_support::describe_wait_status(*status);
    } else {
        const std::optional<int> status = program.wait_end(kForcedEndLatest + kForcedEndLatest);
        ASSERT_TRUE(status) << "alive " << since(first_signal).count()
                            << " ms after the signal; library: " << text_of(record.lines());
        EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == c.ends_with)
            << test_support::describe_wait_status(*status);
    }
    const milliseconds signal_to_end = since(first_signal);
    std::cout << "[ figures  ] " << c.name << ": ended " << signal_to_end.count()
              << " ms after the first signal";
    if (repeat_to_end) std::cout << ", " << repeat_to_end->count() << " ms after the repeat";
    std::cout << "\n";

    EXPECT_LE(signal_to_end, kForcedEndLatest);
    // The program waited out its grace: it was the forced end that ended it.
    EXPECT_GE(signal_to_end, platform::kForcedEndGrace);
    if (repeat_to_end) {
        EXPECT_LT(*repeat_to_end, kAtOnce);
    }

    // The orderly end set the output idle and then hung inside the library; the forced end's
    // last word set it idle once more, and it was the last level written.
    const std::vector<std::string> lines = record.lines();
    const auto uninitialize = std::find(lines.begin(), lines.end(), kUninitialize);
    ASSERT_NE(uninitialize, lines.end()) << text_of(lines);
    ASSERT_NE(uninitialize, lines.begin());
    EXPECT_EQ(*std::prev(uninitialize), kIdleLevel) << text_of(lines);
    EXPECT_EQ(after_uninitialize(lines), std::vector<std::string>{kIdleLevel}) << text_of(lines);
}

INSTANTIATE_TEST_SUITE_P(Endings, EndHeldInsideTheLibrary, testing::ValuesIn(kEndings),
                         [](const testing::TestParamInfo<Ending>& tested) {
                             return test_support::case_name(tested.param.name);
                         });

}  // namespace
}  // namespace board_io_test
