// The output path let go at the program's end: the idle word first whenever the lines drive,
// tried until it goes out or the limit has passed; should the library have its controller only
// as the path is let go, it is opened again for the idle word alone and let go once more.

#include "testctl/output_path_release.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/fake_output.h"
#include "tests/support/test_runtime.h"

namespace {

using test_support::OutputCall;

constexpr platform::EApiStatus kBusy = 0xFFFFF0FF;

struct ReleaseCase {
    const char* name;
    std::optional<std::uint8_t> last_word;  // what the path last took
    int idle_refusals;                      // level writes of the idle word the path refuses
    bool free_only_at_release;              // refused until the path is let go
    std::vector<std::string> expected;      // the calls, by name and level
};

std::vector<std::string> described(const std::vector<OutputCall>& log) {
    std::vector<std::string> out;
    for (const OutputCall& call : log) {
        out.push_back(call.what == "level" ? "level " + std::to_string(call.c) : call.what);
    }
    return out;
}

class ReleaseOfThePath : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ReleaseOfThePath, LeavesTheOutputIdleWhenItCanBeWritten) {
    const ReleaseCase& c = GetParam();
    test_support::ScopedRuntime rt;
    std::vector<OutputCall> log;
    test_support::FakeBoardLibrary board(log);
    test_support::FakeParallelPort port(log);
    bool busy = c.free_only_at_release;
    int refusals = c.idle_refusals;
    board.level_status = [&](std::uint32_t) {
        if (busy) return kBusy;
        return refusals-- > 0 ? kBusy : platform::kEApiSuccess;
    };
    board.on_uninitialize = [&] { busy = false; };
    testctl::OutputPathState state;
    if (c.last_word) state.took(*c.last_word);

    testctl::leave_idle_and_release(testctl::IO_MODE_GPIO, {&board, &port}, state, 1000);

    EXPECT_EQ(described(log), c.expected);
    EXPECT_FALSE(state.idle_needed());
}

const std::string kIdle = "level 255";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReleaseOfThePath,
    ::testing::Values(
        ReleaseCase{"NothingWrittenNothingToSetIdle", std::nullopt, 0, false, {"uninit"}},
        ReleaseCase{"IdleAlreadyOut", 0xFF, 0, false, {"uninit"}},
        ReleaseCase{"DrivingTheIdleWordFirst", 0xF0, 0, false, {kIdle, "uninit"}},
        ReleaseCase{"RefusedTwiceThenTaken", 0xF0, 2, false, {kIdle, kIdle, kIdle, "uninit"}},
        // 1000 ms of tries every 200 ms: six refused, then the path is let go, and it was free
        // only then: opened again for the idle word.
        ReleaseCase{"FreeOnlyAsThePathIsLetGo",
                    0xF0,
                    0,
                    true,
                    {kIdle, kIdle, kIdle, kIdle, kIdle, kIdle, "uninit", "init", kIdle, "uninit"}}),
    [](const ::testing::TestParamInfo<ReleaseCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
