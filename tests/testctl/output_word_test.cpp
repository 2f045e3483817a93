#include "testctl/output_word.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/fake_output.h"

namespace {

using test_support::OutputCall;

TEST(OutputWord, GoesThroughThePathIoModeNamesOnly) {
    struct Case {
        std::int16_t io_mode;
        std::vector<OutputCall> expected;
    };
    const Case cases[] = {
        {0, {}},  {1, {{"level", 0x10000, 0xFF, 0xF2}}}, {2, {{"port", 0x378, 0xF2, 1}}}, {3, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        std::vector<OutputCall> log;
        test_support::FakeBoardLibrary board(log);
        test_support::FakeParallelPort port(log);
        testctl::write_output_word(c.io_mode, {&board, &port}, testctl::OUTPUT_WORD_PT_PRECHECK);
        EXPECT_EQ(log, c.expected) << "io_mode " << c.io_mode;
    }
}

}  // namespace
