// The mailbox requests of the watchdog, PWM, smart-fan, thermal-zone and thermal-protection
// families: which registers each request fills before its command, and how the answer is read.

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "boardlib/ec/mailbox_family_requests.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::ec;
using Registers = std::array<std::uint8_t, 48>;

// Each test registers a handler through answer(), calls one library request, then compares two
// sides: the registers the simulated controller found when the command arrived, kept in seen_, and
// the values the request handed back. The device is opened directly rather than by
// EApiLibInitialize, so no item tables or other set-up have to be answered first.
class MailboxFamilies : public SimulatedBoard {
  protected:
    void SetUp() override {
        SimulatedBoard::SetUp();
        ec_ = &install_controller("kind=18,fw=11.06.00.00");
        open_device(1, 0);
        // Drops whatever the set-up put in the trace, so that a later check for no operations
        // concerns the tested request alone.
        ec_->clear_trace();
    }

    // Answers `command` with status 1 after `answer` has filled the registers; keeps what the
    // registers held when the command came.
    void answer(std::uint8_t command, std::function<void(Registers&)> fill = {}) {
        // The handler stays in the controller after answer() has returned, so it holds its own
        // copy of fill.
        ec_->on_mailbox_command(command, [this, fill](Registers& r) -> std::uint8_t {
            // The copy must be taken before fill runs; afterwards the registers hold the answer
            // and no longer the request.
            seen_.push_back(r);
            // Clears the request's length, so that a count read back can only come from fill and
            // is not an echo of what was sent.
            r[47] = 0;
            if (fill) fill(r);
            return 1;
        });
    }

    // The data registers 3 onward as the last command found them.
    std::vector<std::uint8_t> data_seen(std::size_t count) const {
        // Needs at least one recorded command, since back() on an empty vector is undefined, and a
        // count of at most 45, because register 3 + 45 is the end of the 48 registers.
        return {seen_.back().begin() + 3, seen_.back().begin() + 3 + count};
    }

    sim::ec::Controller* ec_ = nullptr;
    std::vector<Registers> seen_;
};

TEST_F(MailboxFamilies, WatchdogControlGoesOutOnlyForTheControllersSelector) {
    answer(0x28, [](Registers& r) { r[3] = 0x99; });
    using Control = bool (*)(std::uint8_t);
    const std::pair<Control, std::uint8_t> controls[] = {
        {ECLib_mbox_wdt_start, 1}, {ECLib_mbox_wdt_stop, 2}, {ECLib_mbox_wdt_trigger, 3}};
    for (const auto& [control, sub_function] : controls) {
        // Other selectors answer true without sending anything, so the return value alone does not
        // show that a command went out; the two checks below do.
        for (const std::uint8_t selector : {0, 1, 3}) EXPECT_TRUE(control(selector));
        EXPECT_TRUE(seen_.empty());
        EXPECT_TRUE(ec_->operations().empty());
        ASSERT_TRUE(control(WDT_SELECTOR_CONTROLLER));
        ASSERT_EQ(seen_.size(), 1u);
        EXPECT_EQ(seen_.back()[0], 0x28);
        EXPECT_EQ(seen_.back()[2], sub_function);
        // Both records are emptied so that the next control's checks for silence and for exactly
        // one command start from nothing.
        seen_.clear();
        ec_->clear_trace();
    }
}

TEST_F(MailboxFamilies, WatchdogConfigurationTravelsHighByteFirstInRegistersFourToFifteen) {
    answer(0x28, [](Registers& r) {
        // Reading and writing the configuration share command 0x28; register 2 tells them apart, 4
        // for the read and 5 for the write.
        if (r[2] == 4) {
            r[3] = 0x5A;
            // Registers 4 to 15 become 0x10 to 0x1B, so the first value is 0x10 and 0x11 joined,
            // 0x1011. Register 47 stays 0 here, so the six values must be read without relying on
            // a reported length.
            for (std::uint8_t i = 0; i < 12; ++i) r[4 + i] = static_cast<std::uint8_t>(0x10 + i);
        } else {
            r[3] = 0x77;
        }
    });
    std::uint8_t state = 0;
    WatchdogValues values{};
    ASSERT_TRUE(ECLib_mbox_wdt_get_config(state, values));
    EXPECT_EQ(seen_.back()[2], 4);
    EXPECT_EQ(seen_.back()[47], 12);
    EXPECT_EQ(state, 0x5A);
    EXPECT_EQ(values, (WatchdogValues{0x1011, 0x1213, 0x1415, 0x1617, 0x1819, 0x1A1B}));

    ASSERT_TRUE(ECLib_mbox_wdt_set_config({0x1234, 0xABCD, 1, 2, 0x0300, 0xFFFF}, state));
    EXPECT_EQ(seen_.back()[2], 5);
    EXPECT_EQ(seen_.back()[47], 12);
    const auto& registers = seen_.back();
    EXPECT_EQ(std::vector<std::uint8_t>(registers.begin() + 4, registers.begin() + 16),
              (std::vector<std::uint8_t>{0x12, 0x34, 0xAB, 0xCD, 0x00, 0x01, 0x00, 0x02, 0x03, 0x00,
                                         0xFF, 0xFF}));
    // The write also returns register 3 of its answer, replacing the 0x5A left by the read.
    EXPECT_EQ(state, 0x77);
}

TEST_F(MailboxFamilies, PwmFrequencyAndPolarity) {
    answer(0x32);
    answer(0x33);
    answer(0x36, [](Registers& r) {
        r[3] = 0x12;
        r[4] = 0x34;
        r[47] = 2;
    });
    answer(0x37, [](Registers& r) {
        r[3] = 0x01;
        r[47] = 1;
    });
    ASSERT_TRUE(ECLib_set_pwm_frequency(2, 0xBEEF));
    EXPECT_EQ(seen_.back()[2], 2);
    // The high byte goes first: 0xBEEF puts 0xBE in register 3 and 0xEF in register 4.
    EXPECT_EQ(data_seen(2), (std::vector<std::uint8_t>{0xBE, 0xEF}));
    ASSERT_TRUE(ECLib_set_pwm_polarity(1, 0x01));
    EXPECT_EQ(seen_.back()[2], 1);
    EXPECT_EQ(data_seen(1), std::vector<std::uint8_t>{0x01});
    std::uint16_t frequency = 0;
    ASSERT_TRUE(ECLib_get_pwm_frequency(3, frequency));
    EXPECT_EQ(seen_.back()[2], 3);
    EXPECT_EQ(frequency, 0x1234);
    std::uint8_t polarity = 0;
    ASSERT_TRUE(ECLib_get_pwm_polarity(3, polarity));
    EXPECT_EQ(polarity, 0x01);
}

// What differs between the two curve families: the command bytes and the functions under test. The
// name becomes the suffix of the test case.
struct CurveFamily {
    const char* name;
    std::uint8_t read_command;
    std::uint8_t write_command;
    bool (*read)(std::uint8_t, CurveRecord&);
    bool (*write)(std::uint8_t, const CurveRecord&, unsigned&);
};

class CurveRecords : public MailboxFamilies, public ::testing::WithParamInterface<CurveFamily> {};

TEST_P(CurveRecords, ReadGivesTwoBytesThenTheRunTheLengthRegisterCounts) {
    answer(GetParam().read_command, [](Registers& r) {
        r[3] = 0xA1;
        r[4] = 0xA2;
        r[5] = 7;
        r[6] = 8;
        r[7] = 9;
        // The length counts the run without the two leading bytes: 3 means registers 5 to 7, while
        // 3 and 4 go to head.
        r[47] = 3;
    });
    CurveRecord record;
    ASSERT_TRUE(GetParam().read(4, record));
    EXPECT_EQ(seen_.back()[2], 4);
    EXPECT_EQ(record.head, (std::array<std::uint8_t, 2>{0xA1, 0xA2}));
    EXPECT_EQ(record.bytes, (std::vector<std::uint8_t>{7, 8, 9}));
}

TEST_P(CurveRecords, WriteSendsTwoBytesThenTheRunAndReadsTheLengthBack) {
    answer(GetParam().write_command, [](Registers& r) { r[47] = 4; });
    const CurveRecord record{{9, 8}, {1, 2, 3, 4}};
    unsigned count = 0;
    ASSERT_TRUE(GetParam().write(1, record, count));
    EXPECT_EQ(seen_.back()[2], 1);
    // This is the length as requested, copied before the handler cleared it; count below is the
    // one from the answer.
    EXPECT_EQ(seen_.back()[47], 4);
    EXPECT_EQ(data_seen(6), (std::vector<std::uint8_t>{9, 8, 1, 2, 3, 4}));
    EXPECT_EQ(count, 4u);

    // Two leading bytes leave 42 data registers for the run.
    ec_->clear_trace();
    CurveRecord too_long{{0, 0}, std::vector<std::uint8_t>(43, 1)};
    count = 99;
    EXPECT_FALSE(GetParam().write(1, too_long, count));
    EXPECT_EQ(count, 99u);
    EXPECT_TRUE(ec_->operations().empty());
    // With 42 bytes the run fills registers 5 to 46 and stops just short of the length register,
    // 47.
    too_long.bytes.pop_back();
    EXPECT_TRUE(GetParam().write(1, too_long, count));
}

INSTANTIATE_TEST_SUITE_P(Kelvra, CurveRecords,
                         ::testing::Values(CurveFamily{"SmartFan", 0x40, 0x41, ECLib_read_smartfan,
                                                       ECLib_write_smartfan},
                                           CurveFamily{"ThermalZone", 0x42, 0x43,
                                                       ECLib_read_thermalzone,
                                                       ECLib_write_thermalzone}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(MailboxFamilies, ThermalProtectionAsksForACountAndTakesTheCountReported) {
    answer(0x44, [](Registers& r) {
        for (std::uint8_t i = 0; i < 6; ++i) r[3 + i] = static_cast<std::uint8_t>(0xC0 + i);
        // Six bytes are asked for and six are filled in, but the reported 4 decides: the last two,
        // 0xC4 and 0xC5, must not reach the caller.
        r[47] = 4;
    });
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(ECLib_read_thermalpro(2, 6, bytes));
    EXPECT_EQ(seen_.back()[2], 2);
    EXPECT_EQ(seen_.back()[47], 6);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xC0, 0xC1, 0xC2, 0xC3}));

    answer(0x45, [](Registers& r) { r[47] = 3; });
    const std::uint8_t sent[] = {5, 6, 7};
    unsigned count = 0;
    ASSERT_TRUE(ECLib_write_thermalpro(3, sent, count));
    EXPECT_EQ(seen_.back()[2], 3);
    EXPECT_EQ(seen_.back()[47], 3);
    EXPECT_EQ(data_seen(3), (std::vector<std::uint8_t>{5, 6, 7}));
    EXPECT_EQ(count, 3u);

    ec_->clear_trace();
    // Registers 3 to 46 hold 44 data bytes; a 45th would land on the length register. Both
    // directions must refuse before any port operation.
    const std::vector<std::uint8_t> too_many(45, 0);
    EXPECT_FALSE(ECLib_write_thermalpro(3, too_many, count));
    EXPECT_FALSE(ECLib_read_thermalpro(3, 45, bytes));
    EXPECT_TRUE(ec_->operations().empty());
}

TEST_F(MailboxFamilies, RefusedRequestLeavesTheCallersValuesAlone) {
    for (const std::uint8_t command : {0x28, 0x36, 0x37, 0x40, 0x44}) {
        // Registered directly because answer() always reports status 1. The handler writes 0xEE
        // before refusing with 2, so a request that copied its answer before checking the status
        // would show up in the caller's values.
        ec_->on_mailbox_command(command, [](Registers& r) -> std::uint8_t {
            r[3] = 0xEE;
            return 2;
        });
    }
    std::uint8_t state = 0x11;
    WatchdogValues values{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(ECLib_mbox_wdt_get_config(state, values));
    EXPECT_FALSE(ECLib_mbox_wdt_set_config(values, state));
    EXPECT_FALSE(ECLib_mbox_wdt_trigger(WDT_SELECTOR_CONTROLLER));
    EXPECT_EQ(state, 0x11);
    EXPECT_EQ(values, (WatchdogValues{1, 2, 3, 4, 5, 6}));
    std::uint16_t frequency = 0x4444;
    std::uint8_t polarity = 0x55;
    EXPECT_FALSE(ECLib_get_pwm_frequency(0, frequency));
    EXPECT_FALSE(ECLib_get_pwm_polarity(0, polarity));
    EXPECT_EQ(frequency, 0x4444);
    EXPECT_EQ(polarity, 0x55);
    // Starts with a run of its own, so that a refused read that cleared or resized it would be
    // noticed.
    CurveRecord record{{1, 2}, {3}};
    EXPECT_FALSE(ECLib_read_smartfan(0, record));
    EXPECT_EQ(record.bytes, std::vector<std::uint8_t>{3});
    std::vector<std::uint8_t> bytes{7};
    EXPECT_FALSE(ECLib_read_thermalpro(0, 1, bytes));
    EXPECT_EQ(bytes, std::vector<std::uint8_t>{7});
}

}  // namespace
}  // namespace boardlib_test
