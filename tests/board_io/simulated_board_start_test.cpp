// Start-up and shutdown of the main window through the real board library, with the library
// running on the simulated embedded controller that KELVRA_EC_SIM names.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "sim/ec/controller.h"
#include "sim/ec/sim_registry.h"
#include "tests/support/program/program_harness.h"

// The simulator's C interface, the one any program uses to look at the pins.
extern "C" int kelvra_ec_sim_gpio_levels(void);
extern "C" int kelvra_ec_sim_gpio_outputs(void);

namespace board_io_test {
namespace {

using test_support::BoardCall;
using test_support::kStatusError;
using test_support::kStatusNotInitialised;

constexpr std::uint32_t kBank0 = 0x10000;
// The index-port controller generation: everything through index commands.
constexpr const char* kController = "kind=16,fw=10.00.00.00";

class SimulatedBoardStart : public test_support::ProgramHarness {
  protected:
    void SetUp() override {
        ::setenv("KELVRA_EC_SIM", kController, 1);
        // A fresh controller for this test (pins inputs and low); the library's next open of
        // the device finds it because the text is the same.
        sim::ec::install(kController);
        controller = sim::ec::active_controller();
    }

    void TearDown() override {
        // Whatever the test got to, the library is left uninitialised for the next one.
        try {
            (void)second_binding().lib_uninitialize();
        } catch (const vb::RuntimeError&) {
        }
    }

    // The pins as the simulator shows them right after each library call.
    app::Form1& make_observed_form() {
        return make_form_on_board_library([](BoardCall& call) {
            call.outputs = kelvra_ec_sim_gpio_outputs();
            call.levels = kelvra_ec_sim_gpio_levels();
        });
    }

    std::shared_ptr<sim::ec::Controller> controller;
};

TEST_F(SimulatedBoardStart, StartUpDrivesGpioBank0AndTheTimeOutOnlyWritesTheIdleWord) {
    app::Form1& f = make_observed_form();
    ASSERT_NE(real_board, nullptr);
    ASSERT_EQ(kelvra_ec_sim_gpio_outputs(), 0);  // every pin an input before start-up
    ASSERT_EQ(controller->open_devices(), 0);

    f.LoadForm();

    EXPECT_FALSE(rt.exited());
    EXPECT_TRUE(rt.message_boxes().empty());
    EXPECT_TRUE(real_board->loaded());
    EXPECT_EQ(f.io_mode, 1);
    EXPECT_EQ(controller->open_devices(), 1);
    // The eight lines become outputs, then the idle word and the start-up word appear on them.
    const std::vector<BoardCall> at_start = {
        {"init", 0, 0, 0, 0, 0x00, 0x00},
        {"direction", kBank0, 0xFF, 0, 0, 0xFF, 0x00},
        {"level", kBank0, 0xFF, 0xFF, 0, 0xFF, 0xFF},
        {"level", kBank0, 0xFF, 0xFB, 0, 0xFF, 0xFB},
    };
    EXPECT_EQ(board_calls, at_start);
    EXPECT_TRUE(f.Timer6.Enabled());

    // No instrument answers the identity query: until the time-out the board is left alone,
    // then the idle word is written once more.
    controller->clear_trace();
    rt.advance(499);
    EXPECT_TRUE(controller->operations().empty());
    EXPECT_EQ(board_calls.size(), at_start.size());
    rt.advance(1);
    EXPECT_FALSE(f.Timer6.Enabled());
    EXPECT_EQ(f.yjbm, 7);
    ASSERT_EQ(board_calls.size(), at_start.size() + 1);
    EXPECT_EQ(board_calls.back(), (BoardCall{"level", kBank0, 0xFF, 0xFF, 0, 0xFF, 0xFF}));

    // After that nothing reaches the controller any more (the usage minutes included).
    controller->clear_trace();
    rt.advance(120000);
    EXPECT_TRUE(controller->operations().empty());
    EXPECT_EQ(board_calls.size(), at_start.size() + 1);
    EXPECT_EQ(kelvra_ec_sim_gpio_outputs(), 0xFF);
    EXPECT_EQ(kelvra_ec_sim_gpio_levels(), 0xFF);
    EXPECT_EQ(controller->open_devices(), 1);
    EXPECT_FALSE(rt.exited());
}

TEST_F(SimulatedBoardStart, ShutdownUninitialisesTheBoardLibrary) {
    app::Form1& f = make_observed_form();
    f.LoadForm();
    ASSERT_EQ(f.io_mode, 1);
    ASSERT_EQ(controller->open_devices(), 1);
    board_calls.clear();

    EXPECT_TRUE(f.user_close());

    // The start-up word 0xFB was the last one out (no identity reply yet): the output is set
    // idle, then one uninitialise, answered with success; the pins keep the idle word.
    const std::vector<BoardCall> at_close = {{"level", kBank0, 0xFF, 0xFF, 0, 0xFF, 0xFF},
                                             {"uninit", 0, 0, 0, 0, 0xFF, 0xFF}};
    EXPECT_EQ(board_calls, at_close);
    EXPECT_EQ(f.io_mode, 0);
    EXPECT_TRUE(f.program_ended());
    EXPECT_EQ(rt.exit_code(), 0);
    // The controller saw the device closed, and the library no longer counts as initialised.
    EXPECT_EQ(controller->open_devices(), 0);
    EXPECT_EQ(second_binding().lib_uninitialize(), kStatusNotInitialised);

    // Nothing of the window reaches the board after the end.
    controller->clear_trace();
    rt.advance(120000);
    EXPECT_TRUE(controller->operations().empty());
    EXPECT_EQ(board_calls, at_close);
}

}  // namespace
}  // namespace board_io_test
