// The watchdog exports on every controller generation: the stage registers (HW RAM 0x58 to
// 0x63, which the mailbox configuration carries as well), start, trigger, stop and the
// configuration read.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "boardlib/core/status.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;

// Each name is the address of a stage word's high byte, with the low byte at the next address.
// Words count units of 100 ms, so 10 is one second. The word at 0x60 has no name here and is
// checked by address where it matters.
enum Register : std::uint8_t { DLY = 0x58, BTN = 0x5A, IRQ = 0x5C, RST = 0x5E, SCI = 0x62 };

// Joins the two bytes high first: 0x00 at 0x58 and 0x0A at 0x59 give 10.
std::uint16_t word(const sim::ec::Controller& ec, Register reg) {
    return static_cast<std::uint16_t>(ec.hw_ram(reg) << 8 | ec.hw_ram(reg + 1));
}

// Every register's word; 0xFFFF = not programmed.
std::map<Register, std::uint16_t> words(const sim::ec::Controller& ec) {
    std::map<Register, std::uint16_t> all;
    for (const Register reg : {DLY, BTN, IRQ, RST, SCI}) all[reg] = word(ec, reg);
    return all;
}

// Builds the expected state by laying the given words over a fully cleared set. Comparing with it
// therefore also proves that every named register left out of the argument was cleared; an empty
// argument means all five were.
std::map<Register, std::uint16_t> programmed(std::map<Register, std::uint16_t> set) {
    std::map<Register, std::uint16_t> all{
        {DLY, 0xFFFF}, {BTN, 0xFFFF}, {IRQ, 0xFFFF}, {RST, 0xFFFF}, {SCI, 0xFFFF}};
    for (const auto& [reg, value] : set) all[reg] = value;
    return all;
}

class Watchdog : public OnEveryGeneration {
  protected:
    // Registers programmed before, so that a start visibly clears them.
    sim::ec::Controller& watchdog_board(const std::string& more = {}) {
        // Twelve bytes from 0x58 on, holding the words 1 to 6: DLY 1, BTN 2, IRQ 3, RST 4, 5 at
        // 0x60 and SCI 6. None is 0xFFFF, so a register that a start failed to clear stands out.
        return board("hw=58:000100020003000400050006" + (more.empty() ? "" : "," + more));
    }
};

TEST_P(Watchdog, CapabilitiesNeedAllThreePointers) {
    auto& ec = watchdog_board();
    std::uint32_t a = 1, b = 2, c = 3;
    EXPECT_EQ(EApiWDogGetCap(nullptr, &b, &c), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiWDogGetCap(&a, nullptr, &c), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(EApiWDogGetCap(&a, &b, nullptr), EAPI_STATUS_INVALID_PARAMETER);
    // The three different starting values show that a refused call fills in none of the outputs,
    // not even those whose pointers were good.
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(c, 3u);
    ASSERT_EQ(EApiWDogGetCap(&a, &b, &c), EAPI_STATUS_SUCCESS);
    // 65534 units of 100 ms. The next word, 65535, is 0xFFFF and already means not programmed, so
    // it cannot serve as a time.
    EXPECT_EQ(a, 6'553'400u);
    EXPECT_EQ(b, 6'553'400u);
    EXPECT_EQ(c, 6'553'400u);
    EXPECT_TRUE(ec.operations().empty());
}

TEST_P(Watchdog, TimesOutsideTheRegistersAreRefusedWithoutTraffic) {
    auto& ec = watchdog_board();
    struct Case {
        std::uint32_t delay, event, reset, status;
    };
    // A time of 0 leaves its stage out, but a time from 1 to 999 ms is too short and unsupported.
    // In the row with 3,300,000 twice, each time fits alone, but the sum of 6,600,000 passes the
    // limit of 6,553,400.
    const Case cases[] = {
        {999, 0, 0, EAPI_STATUS_UNSUPPORTED},
        {0, 1, 0, EAPI_STATUS_UNSUPPORTED},
        {0, 0, 999, EAPI_STATUS_UNSUPPORTED},
        {6'553'401, 0, 0, EAPI_STATUS_INVALID_PARAMETER},
        {0, 6'553'401, 0, EAPI_STATUS_INVALID_PARAMETER},
        {0, 0, 6'553'401, EAPI_STATUS_INVALID_PARAMETER},
        // the reset register holds both timeouts together
        {0, 3'300'000, 3'300'000, EAPI_STATUS_INVALID_PARAMETER},
        {0, 0xFFFFFFFF, 0xFFFFFFFF, EAPI_STATUS_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EApiWDogStart(c.delay, c.event, c.reset), c.status)
            << c.delay << " " << c.event << " " << c.reset;
    }
    EXPECT_EQ(EApiWDogSetEventType(6), EAPI_STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(ec.operations().empty()) << describe(ec.operations());
    // The largest sum that fits: 3,276,800 + 3,276,600 = 6,553,400 ms, or 65534 units, one below
    // the not-programmed mark.
    EXPECT_EQ(EApiWDogStart(0, 3'276'800, 3'276'600), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(word(ec, RST), 65534);
}

TEST_P(Watchdog, StartWithNothingClearsTheRegistersAndStarts) {
    auto& ec = watchdog_board();
    ASSERT_EQ(EApiWDogStart(0, 0, 0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(words(ec), programmed({}));
    // The word at 0x60 is not among those that words() collects, so its two bytes are checked
    // here.
    EXPECT_EQ(ec.hw_ram(0x60), 0xFF);
    EXPECT_EQ(ec.hw_ram(0x61), 0xFF);
    const auto activity = ec.watchdog();
    EXPECT_TRUE(activity.running);
    EXPECT_EQ(activity.stops, 1u);  // stopped before it was programmed
    EXPECT_EQ(activity.starts, 1u);
}

TEST_P(Watchdog, StagesGoToTheRegistersOfTheirTypeInWholeStepsOfTwoHundredMilliseconds) {
    struct Case {
        std::uint32_t event_type, delay, event, reset;
        std::map<Register, std::uint16_t> words;
    };
    // Times are cut down to a multiple of 200 ms, so 1100 becomes 1000 and DLY gets 10. RST counts
    // event and reset together, without the delay: 5000 + 10000 ms is 150. For the types RST and
    // DLY the event time gets no register of its own but still counts towards RST.
    const Case cases[] = {
        {TAVI_WDOG_EVENT_SCI, 1000, 5000, 10000, {{DLY, 10}, {SCI, 50}, {RST, 150}}},
        {TAVI_WDOG_EVENT_SCI, 1100, 5000, 10000, {{DLY, 10}, {SCI, 50}, {RST, 150}}},
        {TAVI_WDOG_EVENT_BTN, 0, 5000, 10000, {{BTN, 50}, {RST, 150}}},
        {TAVI_WDOG_EVENT_RST, 0, 5000, 10000, {{RST, 150}}},
        {TAVI_WDOG_EVENT_DLY, 2000, 5000, 10000, {{DLY, 20}, {RST, 150}}},
        {5, 0, 5000, 10000, {{IRQ, 50}, {RST, 150}}},
        // no reset timeout: the reset register is not programmed
        {TAVI_WDOG_EVENT_SCI, 0, 5000, 0, {{SCI, 50}}},
    };
    for (const auto& c : cases) {
        auto& ec = watchdog_board();
        ASSERT_EQ(EApiWDogSetEventType(c.event_type), EAPI_STATUS_SUCCESS);
        ASSERT_EQ(EApiWDogStart(c.delay, c.event, c.reset), EAPI_STATUS_SUCCESS);
        EXPECT_EQ(words(ec), programmed(c.words))
            << "type " << c.event_type << ", " << c.delay << "/" << c.event << "/" << c.reset;
        EXPECT_TRUE(ec.watchdog().running);
        // Every row sets up a new board, so the library is shut down and reset before the next
        // one.
        EApiLibUnInitialize();
        reset_library();
    }
}

// The generations whose watchdog goes through index commands (the mailbox ones send the whole
// configuration in one request).
class WatchdogIndexPort : public Watchdog {};

// Collects the address that follows each 0x89 command on port 0x29A, which gives the order in
// which the registers are written. With event and reset at 0, DLY is the only stage programmed
// after the clear.
TEST_P(WatchdogIndexPort, WritesEachRegisterLowByteFirst) {
    auto& ec = watchdog_board();
    ASSERT_EQ(EApiWDogSetEventType(TAVI_WDOG_EVENT_SCI), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiWDogStart(1000, 0, 0), EAPI_STATUS_SUCCESS);
    std::vector<std::uint32_t> addresses;
    const auto ops = ec.operations();
    // Stops one short of the end because each match also looks at the operation after it.
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        if (ops[i] == sim::ec::W(0x29A, 0x89)) addresses.push_back(ops[i + 1].value);
    }
    std::vector<std::uint32_t> expected;
    for (std::uint32_t a = 0x58; a <= 0x63; ++a) expected.push_back(a);  // the clear
    // The delay word is written after the clear, low byte at 0x59 before high byte at 0x58.
    expected.insert(expected.end(), {0x59, 0x58});
    EXPECT_EQ(addresses, expected);
    // Stop and start are bare commands on the command port.
    EXPECT_EQ(ops.front(), sim::ec::W(0x29A, 0x29));
    EXPECT_EQ(ops.back(), sim::ec::W(0x29A, 0x28));
}

TEST_P(Watchdog, ConfigurationReadUsesTheEventTypeInUse) {
    auto& ec = watchdog_board();
    ASSERT_EQ(EApiWDogSetEventType(TAVI_WDOG_EVENT_SCI), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiWDogStart(1000, 5000, 10000), EAPI_STATUS_SUCCESS);
    std::uint32_t delay = 0, event = 0, reset = 0, type = 0;
    // The reset time is the difference of two registers: RST 150 less SCI 50 is 100 units, or
    // 10000 ms. The event type decides which register is subtracted.
    ASSERT_EQ(EApiWDogGetConfig(&delay, &event, &reset, &type), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(delay, 1000u);
    EXPECT_EQ(event, 5000u);
    EXPECT_EQ(reset, 10000u);
    EXPECT_EQ(type, static_cast<std::uint32_t>(TAVI_WDOG_EVENT_SCI));
    // Any pointer may be left out, but not all four.
    std::uint32_t only_reset = 0;
    ASSERT_EQ(EApiWDogGetConfig(nullptr, nullptr, &only_reset, nullptr), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(only_reset, 10000u);
    EXPECT_EQ(EApiWDogGetConfig(nullptr, nullptr, nullptr, nullptr), EAPI_STATUS_INVALID_PARAMETER);
    // A reset register below the event register gives 0, not a wrapped-around time.
    ec.set_hw_ram(RST, 0);
    // RST is now 10 while SCI is still 50, so a plain unsigned subtraction would wrap to a huge
    // time.
    ec.set_hw_ram(RST + 1, 10);
    ASSERT_EQ(EApiWDogGetConfig(&delay, &event, &reset, &type), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(reset, 0u);
}

TEST_P(Watchdog, TriggerAndStopSendTheirCommandOnce) {
    auto& ec = watchdog_board();
    ASSERT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiWDogTrigger(), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiWDogTrigger(), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiWDogStop(), EAPI_STATUS_SUCCESS);
    const auto activity = ec.watchdog();
    EXPECT_EQ(activity.triggers, 2u);
    // One stop comes from the start, which stops the watchdog before programming it, and one from
    // the explicit call.
    EXPECT_EQ(activity.stops, 2u);
    EXPECT_FALSE(activity.running);
}

TEST_P(Watchdog, ControllerThatFailsTheRequestsGivesErrors) {
    auto& ec = watchdog_board();
    // Refusing this one mailbox request is enough to fail all four calls below; on the index port
    // the controller is made busy instead.
    if (mailbox_tables()) {
        ec.set_refused_mailbox_command(0x28, true);
    } else {
        ec.set_fault(sim::ec::Fault::Busy);
    }
    std::uint32_t delay = 0;
    EXPECT_EQ(EApiWDogStart(0, 5000, 10000), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiWDogTrigger(), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiWDogStop(), EAPI_STATUS_ERROR);
    // One pointer is enough for a valid call, so the error comes from the controller and not from
    // the parameter check.
    EXPECT_EQ(EApiWDogGetConfig(&delay, nullptr, nullptr, nullptr), EAPI_STATUS_ERROR);
}

// A start whose interrupt stage the driver refuses to signal (it does not register the event)
// fails, and the watchdog, stopped first, is not started without the stage the caller asked
// for. With no event time there is no stage to signal, and the start goes on.
TEST_P(Watchdog, InterruptStageWhoseEventIsRefusedFailsTheStart) {
    auto& ec = watchdog_board("fault=event");
    ASSERT_EQ(EApiWDogSetEventType(TAVI_WDOG_EVENT_IRQ), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(EApiWDogStart(0, 5000, 5000), EAPI_STATUS_ERROR);
    // The stage was cleared from its earlier value 3 but never programmed, so the failure falls
    // between the clear and the start.
    EXPECT_EQ(word(ec, IRQ), 0xFFFF);
    EXPECT_FALSE(ec.watchdog().running);
    // A count of 0 shows that the watchdog was never started, which is stronger than finding it
    // stopped at the end.
    EXPECT_EQ(ec.watchdog().starts, 0u);
    EXPECT_EQ(EApiWDogStart(0, 0, 5000), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(words(ec), programmed({{RST, 50}}));
    EXPECT_TRUE(ec.watchdog().running);
}

TEST_P(Watchdog, SecondCallbackValueIsStoredAndNeverUsed) {
    board();
    int token = 0;
    EXPECT_EQ(SetCallbackEx(nullptr), EAPI_STATUS_INVALID_PARAMETER);
    // The value is the address of a plain int and not a function, and the start that follows still
    // succeeds with it stored.
    EXPECT_EQ(SetCallbackEx(&token), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(EApiWDogStart(0, 0, 0), EAPI_STATUS_SUCCESS);
}

INSTANTIATE_ON_EVERY_GENERATION(Watchdog);
// The derived fixture is a test suite of its own: it runs only its own test, not those of
// Watchdog, and needs its own list of generations, here those without mailbox tables.
INSTANTIATE_TEST_SUITE_P(Kelvra, WatchdogIndexPort,
                         ::testing::ValuesIn(generations_with_mailbox_tables(false)),
                         generation_name);

TEST_F(SimulatedBoard, WatchdogExportsNeedAnInitialisedLibrary) {
    // The controller is installed but EApiLibInitialize is left out on purpose. The pointers
    // passed are all good, so the answers come from the missing initialisation, even for the
    // capabilities, which need no controller traffic.
    install_controller("");
    std::uint32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(EApiWDogGetCap(&a, &b, &c), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiWDogStart(0, 0, 0), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(EApiWDogSetEventType(1), EAPI_STATUS_NOT_INITIALIZED);
    EXPECT_EQ(SetCallbackEx(&a), EAPI_STATUS_NOT_INITIALIZED);
}

}  // namespace
}  // namespace boardlib_test
