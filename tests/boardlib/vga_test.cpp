// The backlight exports on every controller generation: the controller's two backlights
// (devices 0x26 and 0x88 on pins 5 and 6) and the graphics device's registers.

#include <gtest/gtest.h>

#include <string>

#include "boardlib/core/status.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// Each entry is a device and its pin in hex: 26:05 puts device 0x26 on pin 5, 88:06 puts 0x88 on
// pin 6. The exports number these two backlights 0 and 1, so a duty set through id 1 shows up on
// output 6.
constexpr const char* kBacklights = "devices=20:02/26:05/88:06";
// One byte per backlight holds both settings: bit 7 is the on switch and the bits below it the
// level, so 0x85 is level 5 switched on.
constexpr std::uint8_t kBacklight0 = 0x50;  // ACPI RAM
constexpr std::uint8_t kBacklight1 = 0x52;
// The export id of the graphics device. Brightness and enable accept it, while the frequency
// getter refuses it as an invalid parameter.
constexpr std::uint32_t kGraphics = 15;
// The simulated graphics device's memory window and its registers.
constexpr std::uint32_t kControlRegister = 0xFE000000 + 0xC8254;
constexpr std::uint32_t kDutyRegister = 0xFE000000 + 0x48254;

class Backlight : public OnEveryGeneration {
  protected:
    // Extra settings are appended after a comma, so the two backlights are present whatever a test
    // adds.
    sim::ec::Controller& backlight_board(const std::string& more = {}) {
        return board(std::string(kBacklights) + (more.empty() ? "" : "," + more));
    }
};

// The calls run while the table below is being filled, so the loop only compares statuses already
// collected. Id 2 is answered as unsupported, but id 3 as an invalid parameter.
TEST_P(Backlight, IdsAndValuesAreCheckedBeforeAnyTraffic) {
    auto& ec = backlight_board();
    std::uint32_t value = 0xEEEE;
    struct Case {
        const char* what;
        std::uint32_t status;
        std::uint32_t expected;
    };
    // 65536 is the first frequency that does not fit the two bytes the PWM clock keeps it in.
    // Enable takes the EAPI switch constants, so 1 is refused and not read as "true".
    const Case cases[] = {
        {"brightness of id 2", EApiVgaGetBacklightBrightness(2, &value), EAPI_STATUS_UNSUPPORTED},
        {"brightness of id 3", EApiVgaGetBacklightBrightness(3, &value),
         EAPI_STATUS_INVALID_PARAMETER},
        {"frequency of id 2", EApiVgaSetFrequency(2, 100), EAPI_STATUS_UNSUPPORTED},
        {"frequency of id 3", EApiVgaSetFrequency(3, 100), EAPI_STATUS_INVALID_PARAMETER},
        {"frequency of the graphics device", EApiVgaGetFrequency(kGraphics, &value),
         EAPI_STATUS_INVALID_PARAMETER},
        {"frequency 1,000,001", EApiVgaSetFrequency(0, 1'000'001), EAPI_STATUS_INVALID_PARAMETER},
        {"frequency 65536", EApiVgaSetFrequency(0, 65536), EAPI_STATUS_INVALID_PARAMETER},
        {"polarity 2", EApiVgaSetPolarity(0, 2), EAPI_STATUS_INVALID_PARAMETER},
        {"level 10", EApiVgaSetBacklightLevel(0, 10), EAPI_STATUS_INVALID_PARAMETER},
        {"enable 1", EApiVgaSetBacklightEnable(0, 1), EAPI_STATUS_INVALID_PARAMETER},
        {"enable of id 3", EApiVgaSetBacklightEnable(3, 0), EAPI_STATUS_INVALID_PARAMETER},
        {"brightness 101", EApiVgaSetBacklightBrightness(0, 101), EAPI_STATUS_INVALID_PARAMETER},
        {"null level", EApiVgaGetBacklightLevel(0, nullptr), EAPI_STATUS_INVALID_PARAMETER},
        {"null enable", EApiVgaGetBacklightEnable(kGraphics, nullptr),
         EAPI_STATUS_INVALID_PARAMETER},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    // The getter rows share this one variable, so a single check shows that none of the refused
    // reads wrote to it.
    EXPECT_EQ(value, 0xEEEEu);
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
}

// Id 1 is a valid id, so its absence from this board gives unsupported and not an invalid
// parameter. Id 0 goes on working.
TEST_P(Backlight, BacklightTheBoardDoesNotHaveIsUnsupported) {
    board("devices=26:05");
    std::uint32_t level = 0;
    EXPECT_EQ(EApiVgaGetBacklightLevel(1, &level), EAPI_STATUS_UNSUPPORTED);
    EXPECT_EQ(EApiVgaSetBacklightEnable(1, EAPI_BACKLIGHT_SET_OFF), EAPI_STATUS_UNSUPPORTED);
    EXPECT_EQ(EApiVgaGetBacklightLevel(0, &level), EAPI_STATUS_SUCCESS);
}

// 0x83 is level 3 switched on. Setting level 5 replaces the low bits and keeps bit 7, giving 0x85,
// and the getter masks that bit out again to answer 5.
TEST_P(Backlight, LevelKeepsTheOnBitAndCommits) {
    auto& ec = backlight_board("acpi=50:83");
    ASSERT_EQ(EApiVgaSetBacklightLevel(0, 5), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.acpi_ram(kBacklight0), 0x85);
    EXPECT_EQ(ec.commits(), std::vector<std::uint8_t>{64});
    std::uint32_t level = 0;
    ASSERT_EQ(EApiVgaGetBacklightLevel(0, &level), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(level, 5u);
}

// The level has to survive both switches: 0x05 becomes 0x85 and then 0x05 again. Unlike a new
// level, a switch is not committed.
TEST_P(Backlight, EnableSwitchesBitSevenWithoutCommit) {
    auto& ec = backlight_board("acpi=52:05");
    ASSERT_EQ(EApiVgaSetBacklightEnable(1, EAPI_BACKLIGHT_SET_ON), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.acpi_ram(kBacklight1), 0x85);
    EXPECT_TRUE(ec.commits().empty());
    // Starts as neither switch constant, so a getter that wrote nothing could not pass.
    std::uint32_t state = 0xEEEE;
    ASSERT_EQ(EApiVgaGetBacklightEnable(1, &state), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(state, EAPI_BACKLIGHT_SET_ON);
    ASSERT_EQ(EApiVgaSetBacklightEnable(1, EAPI_BACKLIGHT_SET_OFF), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.acpi_ram(kBacklight1), 0x05);
    ASSERT_EQ(EApiVgaGetBacklightEnable(1, &state), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(state, EAPI_BACKLIGHT_SET_OFF);
}

TEST_P(Backlight, BacklightByteThatCannotBeReadIsAnErrorAndNothingIsWritten) {
    // ACPI-RAM reads refused (mailbox) or never answered (index port).
    auto& ec = backlight_board("acpi=50:83");
    if (mailbox_tables()) {
        ec.set_refused_mailbox_command(0x1E, true);
    } else {
        ec.set_silent_command(0x80, true);
    }
    // Both setters change part of a byte and need its old value for the rest. Writing level 5
    // without it would turn 0x83 into 0x05 and switch the backlight off.
    EXPECT_EQ(EApiVgaSetBacklightLevel(0, 5), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiVgaSetBacklightEnable(0, EAPI_BACKLIGHT_SET_OFF), EAPI_STATUS_ERROR);
    EXPECT_EQ(ec.acpi_ram(kBacklight0), 0x83);
    EXPECT_TRUE(ec.commits().empty());
}

TEST_P(Backlight, FrequencyAndPolarityGoToThePwmClockAndCommit) {
    auto& ec = backlight_board();
    // Frequency is set through id 0 and polarity through id 1, so reading both back through both
    // ids proves that the clock is shared. Each setter commits once.
    ASSERT_EQ(EApiVgaSetFrequency(0, 20000), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiVgaSetPolarity(1, 1), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.commits(), (std::vector<std::uint8_t>{64, 64}));
    std::uint32_t frequency = 0, polarity = 0;
    // The clock is shared: both backlights read the same (ACPI RAM 0x9A, 0x9B and 0x99).
    for (const std::uint32_t id : {0u, 1u}) {
        ASSERT_EQ(EApiVgaGetFrequency(id, &frequency), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(frequency, 20000u);
        ASSERT_EQ(EApiVgaGetPolarity(id, &polarity), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(polarity, 1u);
    }
    // The high byte comes first: 20000 is 0x4E20, so 0x9A holds 0x4E and 0x9B holds 0x20.
    EXPECT_EQ(ec.acpi_ram(0x9A) << 8 | ec.acpi_ram(0x9B), 20000);
}

TEST_P(Backlight, ControllerBrightnessIsTheOutputsDuty) {
    auto& ec = backlight_board();
    ASSERT_EQ(EApiVgaSetBacklightBrightness(1, 40), EAPI_STATUS_SUCCESS);
    // The percentage goes to the output's duty unscaled, and without a commit.
    EXPECT_EQ(ec.pwm_duty(6), 40);
    EXPECT_TRUE(ec.commits().empty());
    std::uint32_t brightness = 0;
    ASSERT_EQ(EApiVgaGetBacklightBrightness(1, &brightness), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(brightness, 40u);
}

TEST_P(Backlight, GraphicsDeviceBrightnessIsAShareOfItsFullScale) {
    // The setting gives the control register, then the duty register. The upper half of the
    // control value, 0x1000, is the full scale, so 50 percent is a duty of 0x800 and 100 percent
    // is 0x1000.
    auto& ec = backlight_board("graphics=10000000:0");
    ASSERT_EQ(EApiVgaSetBacklightBrightness(kGraphics, 50), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.read_memory(kDutyRegister), 0x800u);
    std::uint32_t value = 0;
    ASSERT_EQ(EApiVgaGetBacklightBrightness(kGraphics, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 50u);
    // Below full scale the switch reads off.
    ASSERT_EQ(EApiVgaGetBacklightEnable(kGraphics, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, EAPI_BACKLIGHT_SET_OFF);
    ASSERT_EQ(EApiVgaSetBacklightBrightness(kGraphics, 100), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.read_memory(kDutyRegister), 0x1000u);
    ASSERT_EQ(EApiVgaGetBacklightEnable(kGraphics, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, EAPI_BACKLIGHT_SET_ON);
    ASSERT_EQ(EApiVgaSetBacklightEnable(kGraphics, EAPI_BACKLIGHT_SET_OFF), EAPI_STATUS_SUCCESS);
    // Switching off only clears the duty. The control register must stay as it was, since the full
    // scale is taken from it.
    EXPECT_EQ(ec.read_memory(kDutyRegister), 0u);
    EXPECT_EQ(ec.read_memory(kControlRegister), 0x10000000u);
}

TEST_P(Backlight, GraphicsRegisterThatCannotBeReadIsAnErrorNotABacklightSwitchedOff) {
    auto& ec = backlight_board("graphics=10000000:0C00");
    ec.set_memory_fails(true);
    std::uint32_t value = 0xEEEE;
    // Brightness 0 would be duty 0 at any scale, yet it must still fail when the registers cannot
    // be read.
    EXPECT_EQ(EApiVgaSetBacklightBrightness(kGraphics, 0), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiVgaSetBacklightEnable(kGraphics, EAPI_BACKLIGHT_SET_ON), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiVgaGetBacklightEnable(kGraphics, &value), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiVgaGetBacklightBrightness(kGraphics, &value), EAPI_STATUS_ERROR);
    EXPECT_EQ(value, 0xEEEEu);
    // Reads work again from here, so the duty can be checked: it still holds the 0x0C00 it started
    // with.
    ec.set_memory_fails(false);
    EXPECT_EQ(ec.read_memory(kDutyRegister), 0x0C00u);
}

// GoogleTest runs the TEST_P bodies above only for the parameters supplied here.
INSTANTIATE_ON_EVERY_GENERATION(Backlight);

// Without the graphics device the whole configuration space is searched, once per call.
TEST_F(SimulatedBoard, GraphicsDeviceThatIsNotThereIsAnError) {
    install_controller("graphics=none");
    // Initialising succeeds without the graphics device; its absence shows only when a call needs
    // it, as an error and not as unsupported.
    ASSERT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(EApiVgaSetBacklightBrightness(kGraphics, 50), EAPI_STATUS_ERROR);
}

}  // namespace
}  // namespace boardlib_test
