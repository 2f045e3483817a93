// Fan control through the public exports on every controller generation: the fan block in HW
// RAM or through the smart-fan requests, the zone that drives the fan, and the commit.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "boardlib/core/status.h"
#include "tests/boardlib/controller_faults.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// Unit 0's block: output pin 2, control 0x41 (mode 1, fan control on), high/low/minimum
// temperature 80/60/40, high/low duty 90/30, high speed 4000, low speed 2000, then bytes the
// library never changes.
constexpr const char* kFanBlock = "hw=D0:020041503C285A1E0FA007D0AABBCCDD";
constexpr std::uint8_t kBlock = 0xD0;
constexpr std::uint8_t kControl = 0xD2;
constexpr std::uint8_t kFanPin = 2;

std::uint8_t zone_byte(unsigned zone) {
    return static_cast<std::uint8_t>(0xB4 + 6 * zone);
}

TaviFanConfig curve_config(std::uint32_t mode) {
    TaviFanConfig config{};
    config.dwMode = mode;
    config.dwPWM = 55;
    config.safConfig = {4, 1, 35, 45, 70, 20, 95, 0x1234, 0xABCD};
    return config;
}

class FanControl : public OnEveryGeneration {
  protected:
    sim::ec::Controller& fan_board(const std::string& more = {}) {
        return board(std::string(kFanBlock) + (more.empty() ? "" : "," + more));
    }
};

TEST_P(FanControl, UnitAboveTwoOrNullRecordIsRefusedWithoutTraffic) {
    auto& ec = fan_board();
    TaviFanConfig config = curve_config(1);
    EXPECT_EQ(EApiTaviFanGetConfigStruct(3, &config), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiTaviFanSetConfigStruct(3, &config), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiTaviFanGetConfigStruct(0, nullptr), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiTaviFanSetConfigStruct(0, nullptr), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
}

TEST_P(FanControl, FieldOutOfRangeIsRefusedWithoutTraffic) {
    auto& ec = fan_board();
    struct Case {
        const char* what;
        void (*spoil)(TaviFanConfig&);
    };
    const Case cases[] = {
        {"mode 4", [](TaviFanConfig& c) { c.dwMode = 4; }},
        {"duty 101", [](TaviFanConfig& c) { c.dwPWM = 101; }},
        {"zone 5", [](TaviFanConfig& c) { c.safConfig.dwZone = 5; }},
        {"speed mode 2", [](TaviFanConfig& c) { c.safConfig.dwOpMode = 2; }},
        {"minimum 60 over low 50",
         [](TaviFanConfig& c) {
             c.safConfig.dwMinTemp = 60;
             c.safConfig.dwLowTemp = 50;
         }},
        {"high temperature 126", [](TaviFanConfig& c) { c.safConfig.dwHighTemp = 126; }},
        {"low speed 0x10000", [](TaviFanConfig& c) { c.safConfig.dwLowRPM = 0x10000; }},
        {"high speed 0x10000", [](TaviFanConfig& c) { c.safConfig.dwHighRPM = 0x10000; }},
        {"low duty 101", [](TaviFanConfig& c) { c.safConfig.dwLowPWM = 101; }},
        {"high duty 101", [](TaviFanConfig& c) { c.safConfig.dwHighPWM = 101; }},
    };
    for (const auto& c : cases) {
        TaviFanConfig config = curve_config(1);
        c.spoil(config);
        EXPECT_EQ(EApiTaviFanSetConfigStruct(0, &config), EAPI_STATUS_INVALID_PARAMETER) << c.what;
    }
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
    TaviFanConfig inverted = curve_config(1);
    inverted.safConfig.dwLowTemp = 100;  // above the high temperature: accepted
    EXPECT_EQ(EApiTaviFanSetConfigStruct(0, &inverted), EAPI_STATUS_SUCCESS);
}

TEST_P(FanControl, GetReadsTheBlockAndTheLowestZoneThatDrivesTheFan) {
    auto& ec = fan_board("hw=BA:02/C0:02");
    TaviFanConfig config{};
    config.dwReserved = 0xEEEE;
    ASSERT_EQ(EApiTaviFanGetConfigStruct(0, &config), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(config.dwReserved, 0u);
    EXPECT_EQ(config.dwMode, 1u);
    EXPECT_EQ(config.safConfig.dwZone, 1u);
    EXPECT_EQ(config.safConfig.dwOpMode, 0u);
    EXPECT_EQ(config.safConfig.dwHighTemp, 80u);
    EXPECT_EQ(config.safConfig.dwLowTemp, 60u);
    EXPECT_EQ(config.safConfig.dwMinTemp, 40u);
    EXPECT_EQ(config.safConfig.dwHighPWM, 90u);
    EXPECT_EQ(config.safConfig.dwLowPWM, 30u);
    EXPECT_EQ(config.safConfig.dwHighRPM, 4000u);
    EXPECT_EQ(config.safConfig.dwLowRPM, 2000u);
    // No zone names the pin: zone 4.
    for (unsigned zone = 0; zone < 4; ++zone) ec.set_hw_ram(zone_byte(zone), 0);
    ASSERT_EQ(EApiTaviFanGetConfigStruct(0, &config), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(config.safConfig.dwZone, 4u);
}

TEST_P(FanControl, UnitWithoutOutputPinFailsWithZoneFour) {
    auto& ec = fan_board();
    ec.set_hw_ram(kBlock, 0);
    TaviFanConfig config = curve_config(1);
    config.safConfig.dwZone = 2;
    EXPECT_EQ(EApiTaviFanGetConfigStruct(0, &config), EAPI_STATUS_ERROR);
    EXPECT_EQ(config.safConfig.dwZone, 4u);
}

TEST_P(FanControl, SetWritesTheCurveCommitsAndAGetGivesItBack) {
    auto& ec = fan_board("hw=B4:02");
    TaviFanConfig wanted = curve_config(1);
    wanted.safConfig.dwZone = 2;
    ASSERT_EQ(EApiTaviFanSetConfigStruct(0, &wanted), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.commits(), std::vector<std::uint8_t>{8});
    // Control: mode 01, speed mode on, fan control on; bits 5-2 kept.
    EXPECT_EQ(ec.hw_ram(kControl), 0x43);
    EXPECT_EQ(ec.hw_ram(zone_byte(2)), kFanPin);
    EXPECT_EQ(ec.hw_ram(zone_byte(0)), kFanPin);  // an earlier zone keeps the pin
    // Bytes 1 and 12 to 15 are never changed.
    EXPECT_EQ(ec.hw_ram(0xD1), 0x00);
    EXPECT_EQ(ec.hw_ram(0xDC), 0xAA);
    EXPECT_EQ(ec.hw_ram(0xDD), 0xBB);
    EXPECT_EQ(ec.hw_ram(0xDE), 0xCC);
    EXPECT_EQ(ec.hw_ram(0xDF), 0xDD);
    TaviFanConfig read{};
    ASSERT_EQ(EApiTaviFanGetConfigStruct(0, &read), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(read.dwMode, 1u);
    EXPECT_EQ(read.safConfig.dwZone, 0u);  // the lowest zone that holds the pin
    EXPECT_EQ(read.safConfig.dwOpMode, 1u);
    EXPECT_EQ(read.safConfig.dwMinTemp, 35u);
    EXPECT_EQ(read.safConfig.dwLowTemp, 45u);
    EXPECT_EQ(read.safConfig.dwHighTemp, 70u);
    EXPECT_EQ(read.safConfig.dwLowPWM, 20u);
    EXPECT_EQ(read.safConfig.dwHighPWM, 95u);
    EXPECT_EQ(read.safConfig.dwLowRPM, 0x1234u);
    EXPECT_EQ(read.safConfig.dwHighRPM, 0xABCDu);
}

TEST_P(FanControl, ZoneFourLeavesEveryZoneByteAlone) {
    auto& ec = fan_board("hw=B4:07/BA:00/C0:09/C6:00");
    const TaviFanConfig wanted = curve_config(1);
    ASSERT_EQ(EApiTaviFanSetConfigStruct(0, &wanted), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.hw_ram(zone_byte(0)), 7);
    EXPECT_EQ(ec.hw_ram(zone_byte(1)), 0);
    EXPECT_EQ(ec.hw_ram(zone_byte(2)), 9);
    EXPECT_EQ(ec.hw_ram(zone_byte(3)), 0);
}

TEST_P(FanControl, DutyReachesTheFanOutputOnlyInModeTwo) {
    auto& ec = fan_board();
    TaviFanConfig config = curve_config(0);
    ASSERT_EQ(EApiTaviFanSetConfigStruct(0, &config), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.pwm_duty(kFanPin), 0);
    config.dwMode = 2;
    ASSERT_EQ(EApiTaviFanSetConfigStruct(0, &config), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.pwm_duty(kFanPin), 55);
    EXPECT_EQ(ec.hw_ram(kControl) >> 6, 2);
    TaviFanConfig read{};
    ASSERT_EQ(EApiTaviFanGetConfigStruct(0, &read), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(read.dwPWM, 55u);
}

TEST_P(FanControl, AutomaticModeCommitsModeOneThenModeThreeAHundredMillisecondsLater) {
    auto& ec = fan_board();
    const TaviFanConfig wanted = curve_config(TAVI_FAN_MODE_AUTO);
    const TaviFanConfig before = wanted;
    ASSERT_EQ(EApiTaviFanSetConfigStruct(0, &wanted), EAPI_STATUS_SUCCESS);
    const auto log = ec.commit_log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, 8);
    EXPECT_EQ(log[1].code, 8);
    EXPECT_EQ(log[0].hw[kControl] >> 6, 0b01);
    EXPECT_EQ(log[1].hw[kControl] >> 6, 0b11);
    EXPECT_EQ(log[1].at_ms - log[0].at_ms, 100u);
    EXPECT_EQ(wanted.dwMode, before.dwMode);  // worked on a copy
}

TEST_P(FanControl, SetThatFailsAfterItsFirstWritePutsFanControlBack) {
    // The fixed duty does not reach the output: the controller takes the duty without carrying
    // it out (index port) or refuses the output's request (mailbox).
    auto& ec = fan_board(mailbox_tables() ? "refuse=12" : "silent=19");
    TaviFanConfig config = curve_config(2);
    EXPECT_EQ(EApiTaviFanSetConfigStruct(0, &config), EAPI_STATUS_ERROR);
    EXPECT_EQ(ec.hw_ram(kControl) & 0x01, 1) << "fan control left off";
    EXPECT_TRUE(ec.commits().empty());
    // It went off on the way: the failure came after the first write.
    bool was_off = false;
    for (const auto& op : mailbox_requests(ec.operations())) {
        if (op.command == 0x41 && op.registers.count(5) && (op.registers.at(5) & 1) == 0) {
            was_off = true;
        }
    }
    const auto ops = ec.operations();
    for (std::size_t i = 0; i + 2 < ops.size(); ++i) {
        if (ops[i] == sim::ec::W(0x29A, 0x89) && ops[i + 1] == sim::ec::W(0x299, kControl) &&
            (ops[i + 2].value & 1) == 0) {
            was_off = true;
        }
    }
    EXPECT_TRUE(was_off);
}

TEST_P(FanControl, FanWithoutOutputDeviceTakesNoFixedDutyAndChangesNothing) {
    auto& ec = fan_board("devices=50");
    const TaviFanConfig config = curve_config(2);
    EXPECT_EQ(EApiTaviFanSetConfigStruct(0, &config), EAPI_STATUS_ERROR);
    EXPECT_EQ(ec.hw_ram(kControl), 0x41);
    EXPECT_TRUE(ec.commits().empty());
}

// What a set changes, as the controller holds it: the control byte, the curve, zone 2's fan pin;
// running, also the duty of the fan's output.
std::vector<std::uint8_t> fan_state(const HwRam& hw) {
    std::vector<std::uint8_t> state(hw.begin() + kControl, hw.begin() + kBlock + 12);
    state.push_back(hw[zone_byte(2)]);
    return state;
}

ChangedState fan_and_duty() {
    ChangedState state = hw_ram_state(fan_state);
    state.running = [](const sim::ec::Controller& ec) {
        auto bytes = fan_state(hw_ram_of(ec));
        bytes.push_back(ec.pwm_duty(kFanPin));
        return bytes;
    };
    return state;
}

struct FanSet {
    const char* name;
    std::uint32_t mode;
    std::uint32_t zone;
    std::uint32_t duty_before;  // the fan runs at this fixed duty before the set; 0: automatic
};

const FanSet kFanSets[] = {
    {"ManualCurveOnZoneTwo", 1, 2, 0},
    {"FixedDuty", 2, 4, 0},
    {"FixedDutyFrom80To20Percent", 2, 4, 80},
    {"AutomaticWithANewCurve", 3, 4, 0},
};

class FanSetUnderFaults : public OnGenerationWithCase<FanSet> {
  protected:
    // The fan runs automatic (control 0xC1), or at its fixed duty, before each set.
    sim::ec::Controller& fan_before_the_set() {
        auto& ec = board(std::string(kFanBlock) + ",hw=D2:C1");
        if (test_case().duty_before != 0) {
            TaviFanConfig fixed = curve_config(2);
            fixed.dwPWM = test_case().duty_before;
            EXPECT_EQ(EApiTaviFanSetConfigStruct(0, &fixed), EAPI_STATUS_SUCCESS);
            ec.clear_trace();
        }
        return ec;
    }
    ChangeSweep sweep(const TaviFanConfig& config) {
        return {[this]() -> sim::ec::Controller& { return fan_before_the_set(); },
                [config] { return EApiTaviFanSetConfigStruct(0, &config); }, fan_and_duty()};
    }
    TaviFanConfig wanted() const {
        TaviFanConfig config = curve_config(test_case().mode);
        config.safConfig.dwZone = test_case().zone;
        if (test_case().duty_before != 0) config.dwPWM = 20;
        return config;
    }
};

// A set whose controller access fails at any one use, whatever the command, leaves the fan as
// it was (its control byte, its whole curve, the zone's fan pin, the duty of its output; and,
// when a pass of the automatic mode had committed, committed so again) or succeeds with the fan
// as asked.
TEST_P(FanSetUnderFaults, SetIsWholeOrPutsTheWholeFanBack) {
    EXPECT_GT(change_under_every_fault(sweep(wanted())), 0u);
}

// The same when the controller takes the set's first commit and refuses every later one: a set
// that fails after that commit cannot store the fan as it was again, and says so.
TEST_P(FanSetUnderFaults, PutBackWhoseCommitIsRefusedIsReportedSo) {
    auto with_one_commit = sweep(wanted());
    with_one_commit.second_fault = [](sim::ec::Controller& ec) { ec.refuse_commits_after(1); };
    change_under_every_fault(with_one_commit);
}

INSTANTIATE_ON_GENERATIONS_WITH_CASES(FanSetUnderFaults, kEveryGeneration, kFanSets);

bool same_record(const TaviFanConfig& a, const TaviFanConfig& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A get whose controller access fails at any one use gives the fan as it runs, its duty
// included, or fails.
TEST_P(FanControl, GetUnderAnyOneFaultGivesTheFanOrFails) {
    TaviFanConfig fixed = curve_config(2);
    fixed.dwPWM = 80;
    const auto fresh = [&]() -> sim::ec::Controller& {
        auto& ec = fan_board();
        EXPECT_EQ(EApiTaviFanSetConfigStruct(0, &fixed), EAPI_STATUS_SUCCESS);
        ec.clear_trace();
        return ec;
    };
    reset_library();
    fresh();
    TaviFanConfig expected{};
    ASSERT_EQ(EApiTaviFanGetConfigStruct(0, &expected), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(expected.dwPWM, 80u);
    const unsigned failed = every_fault_at_every_use(fresh, [&](sim::ec::Controller&) {
        TaviFanConfig got{};
        const auto status = EApiTaviFanGetConfigStruct(0, &got);
        if (status == EAPI_STATUS_SUCCESS) {
            return CallResult{status, same_record(got, expected) ? "" : "not the fan as it runs"};
        }
        return CallResult{status, status == EAPI_STATUS_ERROR ? "" : "an unexpected status"};
    });
    EXPECT_GT(failed, 0u);
}

// A controller that keeps failing the fan's writes after the set's own failure leaves the fan
// changed: the status says so.
TEST_P(FanControl, FanThatCannotBePutBackIsReportedSo) {
    auto& ec = fan_board("hw=D2:C1");
    for (unsigned nth = 2; nth < 200; ++nth) {
        if (mailbox_tables()) {
            ec.refuse_mailbox_command_on_use(0x41, nth);
        } else {
            ec.reject_command_on_use(0x89, nth);
        }
    }
    const TaviFanConfig config = curve_config(1);
    EXPECT_EQ(EApiTaviFanSetConfigStruct(0, &config), EAPI_STATUS_WRITE_ERROR);
    EXPECT_TRUE(ec.commits().empty());
}

INSTANTIATE_ON_EVERY_GENERATION(FanControl);

}  // namespace
}  // namespace boardlib_test
