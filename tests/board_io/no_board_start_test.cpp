// Start-up without a board: KELVRA_EC_SIM is unset and there is no controller device node, so
// the real board library cannot initialise and the program takes the parallel port.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "boardlib/driver/device_node.h"
#include "tests/support/program/program_harness.h"

namespace board_io_test {
namespace {

using test_support::BoardCall;
using test_support::kStatusError;
using test_support::kStatusNotInitialised;

class NoBoardStart : public test_support::ProgramHarness {
  protected:
    void SetUp() override { ::unsetenv("KELVRA_EC_SIM"); }
};

TEST_F(NoBoardStart, StartUpTakesTheParallelPort) {
    if (std::filesystem::exists(boardlib::driver::DEVICE_NODE_PATH)) {
        GTEST_SKIP() << "this machine has a board controller device node";
    }
    app::Form1& f = make_form_on_board_library();
    ASSERT_NE(real_board, nullptr);
    f.output_providers.port = &port;

    f.LoadForm();

    // The library was found and answered with an error; nothing simulated was loaded.
    EXPECT_TRUE(real_board->loaded());
    EXPECT_EQ(board_calls, (std::vector<BoardCall>{{"init", 0, 0, 0, kStatusError}}));
    EXPECT_EQ(::dlopen("libKelvraEcSim.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    EXPECT_FALSE(rt.exited());
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_EQ(f.io_mode, 2);
    const std::vector<test_support::OutputCall> at_start = {
        {"port-init"}, {"port", 0x378, 0xFF, 1}, {"port", 0x378, 0xFB, 1}};
    EXPECT_EQ(output_log, at_start);

    // Shutdown releases the port and leaves the board library alone: the failed attempt left
    // nothing initialised.
    EXPECT_TRUE(f.user_close());
    EXPECT_EQ(output_log.back(), (test_support::OutputCall{"port-shutdown"}));
    EXPECT_EQ(board_calls.size(), 1u);
    EXPECT_EQ(second_binding().lib_uninitialize(), kStatusNotInitialised);
}

TEST_F(NoBoardStart, NoParallelPortEitherShowsTheDriverMessageAndEnds) {
    if (std::filesystem::exists(boardlib::driver::DEVICE_NODE_PATH)) {
        GTEST_SKIP() << "this machine has a board controller device node";
    }
    // The program's own parallel-port provider, pointed at a device that is not there.
    folder.write_file("zemtest.conf", "parport = /nonexistent/parport0\n");
    app::Form1& f = make_form_on_board_library();
    ASSERT_NE(real_board, nullptr);

    f.LoadForm();

    ASSERT_EQ(rt.message_boxes().size(), 1u);
    EXPECT_EQ(rt.message_boxes()[0].text, "WINIO驱动程序无法加载！");
    EXPECT_EQ(rt.message_boxes()[0].title, "");
    EXPECT_EQ(rt.message_boxes()[0].icon, platform::MsgIcon::None);
    EXPECT_EQ(rt.message_boxes()[0].buttons, platform::MsgButtons::OK);
    EXPECT_TRUE(f.program_ended());
    EXPECT_EQ(rt.exit_code(), 0);
    EXPECT_EQ(f.io_mode, 0);
    EXPECT_EQ(f.ports_open, 0);
    for (int com : {2, 3, 4}) EXPECT_EQ(rt.port(com).open_count(), 0);
    // One failed initialisation, nothing else: no output word, nothing to release.
    EXPECT_EQ(board_calls, (std::vector<BoardCall>{{"init", 0, 0, 0, kStatusError}}));
}

}  // namespace
}  // namespace board_io_test
