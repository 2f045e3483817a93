#include "testctl/output_word.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/app/fake_output.h"

namespace {

using app_test::OutputCall;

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
        app_test::FakeBoardLibrary board(log);
        app_test::FakeParallelPort port(log);
        testctl::write_output_word(c.io_mode, {&board, &port}, testctl::OUTPUT_WORD_PT_PRECHECK);
        EXPECT_EQ(log, c.expected) << "io_mode " << c.io_mode;
    }
}

}  // namespace
