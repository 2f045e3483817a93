// GPIO bank 0 and single pins over the index-port and mailbox transports.

#include <gtest/gtest.h>

#include <optional>

#include "boardlib/core/library_state.h"
#include "boardlib/core/status.h"
#include "tests/boardlib/simulated_board.h"

namespace boardlib_test {
namespace {

using namespace boardlib::core;
using sim::ec::PortOp;
using sim::ec::R;
using sim::ec::W;

// Checks the public GPIO exports against a simulated controller in two ways: by the status and pin
// state each call leaves, and by the exact sequence of port accesses it makes. A test builds its
// board from a configuration string, which initialises the library and empties the trace, then
// calls the exports and compares ec.operations() with a list put together by the step helpers.
// Those helpers spell out the wire protocol once for each transport, so a change in the library's
// access order shows up as a mismatch there. Tests that run on each transport compare only
// results, since the accesses differ between the two. Bank values hold pin n in bit n, and a
// direction bit of 1 is an input, the reverse of ec.gpio_outputs().
constexpr std::uint32_t kBank = 0x10000;
// The kind picks the ports a test expects: 0x29A and 0x299 for kind=16, 0x29E and 0x29F for
// kind=18.
constexpr const char* kIndexPortBoard = "kind=16,fw=10.00.00.00";
constexpr const char* kMailboxBoard = "kind=18,fw=11.06.00.00";

class Gpio : public SimulatedBoard {
  protected:
    // The trace is cleared after the initialisation, so operations() holds only what the test's
    // own calls did. The status is checked with EXPECT because gtest's ASSERT macros need a
    // function that returns void.
    sim::ec::Controller& board(const std::string& configuration) {
        auto& ec = install_controller(configuration);
        EXPECT_EQ(EApiLibInitialize(), EAPI_STATUS_SUCCESS);
        ec.clear_trace();
        return ec;
    }
};

// The index-port steps: select the pin (0x10, pin, answer), then the pin command.
void select_steps(std::vector<PortOp>& steps, std::uint8_t pin) {
    // The command goes to 0x29A and its data through 0x299. A pin that answers the selection gives
    // its own number back.
    steps.insert(steps.end(), {W(0x29A, 0x10), W(0x299, pin), R(0x299, pin)});
}

// One pin's direction read: select, command 0x1D, the direction byte.
void direction_read_steps(std::vector<PortOp>& steps, std::uint8_t pin, std::uint8_t byte) {
    // The pin stays selected after this, so a command that follows for the same pin may leave the
    // selection out, as the read-back after a write does.
    select_steps(steps, pin);
    steps.insert(steps.end(), {W(0x29A, 0x1D), R(0x299, byte)});
}

// The comparison is exact, order included. The direction set makes 8 reads of 5 accesses and then
// 13 accesses for each pin, 144 in all; the level set makes 40 for its reads and 8 for each pin,
// 104 in all.
TEST_F(Gpio, OutputWordOnTheIndexPortGenerationReadsEightLevelsThenWritesEachPin) {
    auto& ec = board(kIndexPortBoard);
    // Start-up: every pin an output. The eight directions are read, then each pin is written
    // with the byte 0x40 (output) carrying in bit 0 the direction it had (1: input), and read
    // back: the acknowledge does not say that the pin took it.
    ASSERT_EQ(EApiGPIOSetDirection(kBank, 0xFF, 0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_outputs(), 0xFF);
    std::vector<PortOp> directions;
    for (unsigned n = 0; n < 8; ++n) {
        // Pin numbers run downwards: pin 0 is 0x47 and pin 7 is 0x40. The byte 0x80 is an input,
        // the state of every pin on a fresh board.
        direction_read_steps(directions, static_cast<std::uint8_t>(0x47 - n), 0x80);
    }
    for (unsigned n = 0; n < 8; ++n) {
        const auto pin = static_cast<std::uint8_t>(0x47 - n);
        // Each direction is read a second time just before its write, although the bank read has
        // already fetched it. The write then carries that direction: 0x40 for output with bit 0
        // set for the former input gives 0x41, and the read-back returns the same byte.
        direction_read_steps(directions, pin, 0x80);
        select_steps(directions, pin);
        directions.insert(directions.end(), {W(0x29A, 0x1E), W(0x299, 0x41), R(0x299, 1),
                                             W(0x29A, 0x1D), R(0x299, 0x41)});
    }
    EXPECT_EQ(ec.operations(), directions) << describe(ec.operations());
    // Without this the 144 accesses of the direction set would stand in front of the level set's
    // trace compared below.
    ec.clear_trace();

    ASSERT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xF2), EAPI_STATUS_SUCCESS);
    // 0xF2 is 1111 0010 in binary; listed from bit 0 upwards that is 0, 1, 0, 0, 1, 1, 1, 1.
    const int wanted[8] = {0, 1, 0, 0, 1, 1, 1, 1};
    for (unsigned n = 0; n < 8; ++n) EXPECT_EQ(ec.gpio_level(n), wanted[n]) << "pin " << n;

    std::vector<PortOp> expected;
    for (unsigned n = 0; n < 8; ++n) {  // read the levels (all low so far)
        const auto pin = static_cast<std::uint8_t>(0x47 - n);
        select_steps(expected, pin);
        expected.insert(expected.end(), {W(0x29A, 0x11), R(0x299, 0)});
    }
    for (unsigned n = 0; n < 8; ++n) {  // write each pin's bit, its acknowledge, its level read
        const auto pin = static_cast<std::uint8_t>(0x47 - n);
        const auto level = static_cast<std::uint32_t>(wanted[n]);
        // One selection serves both the write and the level read after it. The 1 read straight
        // after the write is the acknowledge, whatever the level; the last read must give the
        // level itself.
        select_steps(expected, pin);
        expected.insert(expected.end(), {W(0x29A, 0x12), W(0x299, level), R(0x299, 1),
                                         W(0x29A, 0x11), R(0x299, level)});
    }
    EXPECT_EQ(ec.operations(), expected) << describe(ec.operations());
}

// A single pin makes the same 13 accesses that a bank set makes for each of its pins, without the
// read of all eight directions first.
TEST_F(Gpio, DirectionByteCarriesTheNewDirectionAndThePreviousOneInBitZero) {
    auto& ec = board(kIndexPortBoard);
    ASSERT_EQ(EApiGPIOSetDirection(0, 1, 0), EAPI_STATUS_SUCCESS);  // input -> output
    const std::vector<PortOp> expected{
        W(0x29A, 0x10), W(0x299, 0x47), R(0x299, 0x47), W(0x29A, 0x1D), R(0x299, 0x80),
        W(0x29A, 0x10), W(0x299, 0x47), R(0x299, 0x47), W(0x29A, 0x1E), W(0x299, 0x41),
        R(0x299, 1),    W(0x29A, 0x1D), R(0x299, 0x41)};
    EXPECT_EQ(ec.operations(), expected) << describe(ec.operations());
    EXPECT_TRUE(ec.gpio_is_output(0));
}

// A mailbox request of the GPIO family on the port path: ready wait, parameter, the data byte
// written (if any), command, ready wait, status 1, then the byte read back and the length
// register (reads only).
std::vector<PortOp> mailbox_steps(std::uint8_t command, std::uint8_t device_id,
                                  std::optional<std::uint8_t> written,
                                  std::optional<std::uint8_t> read) {
    // Each register access is a pair: its number goes to kIndex, then its byte passes through
    // kData. Register 0 takes the command and reads 0 when ready, 1 holds the status, 2 the
    // device, 3 the data byte and 47 the length. A write comes to 12 accesses and a read to 14.
    constexpr std::uint16_t kIndex = 0x29E, kData = 0x29F;
    std::vector<PortOp> steps{W(kIndex, 0), R(kData, 0), W(kIndex, 2), W(kData, device_id)};
    if (written) steps.insert(steps.end(), {W(kIndex, 3), W(kData, *written)});
    steps.insert(steps.end(), {W(kIndex, 0), W(kData, command), W(kIndex, 0), R(kData, 0),
                               W(kIndex, 1), R(kData, 1)});
    if (read)
        steps.insert(steps.end(), {W(kIndex, 3), R(kData, *read), W(kIndex, 47), R(kData, 0)});
    return steps;
}

// The trace is not cleared between the two sets, so the expected list covers both: two reads of 14
// accesses and two writes of 12. Unlike the index port, no read follows a write here.
TEST_F(Gpio, OutputWordOnTheMailboxGenerationIsOneReadAndOneWriteOfTheBank) {
    auto& ec = board(kMailboxBoard);
    ASSERT_EQ(EApiGPIOSetDirection(kBank, 0xFF, 0), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_outputs(), 0xFF);
    ASSERT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xF2), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_levels(), 0xF2);
    // Directions: setting of device 0 read (all inputs: mask 0xFF), 0x00 written back. Levels:
    // device 0 read (all low), 0xF2 written.
    std::vector<PortOp> expected;
    // The order of this list is the order of the calls: each set reads the bank before it writes
    // the whole byte back.
    for (const auto& steps :
         {mailbox_steps(0x30, 0, std::nullopt, 0xFF), mailbox_steps(0x31, 0, 0x00, std::nullopt),
          mailbox_steps(0x11, 0, std::nullopt, 0x00), mailbox_steps(0x12, 0, 0xF2, std::nullopt)}) {
        expected.insert(expected.end(), steps.begin(), steps.end());
    }
    EXPECT_EQ(ec.operations(), expected) << describe(ec.operations());
}

// The pins outside the mask are written too, with the level just read from them: 0xA0 with its low
// four bits replaced by 0x05 gives 0xA5.
TEST_F(Gpio, MaskedBankWriteOnTheIndexPortWritesAllEightPins) {
    auto& ec = board(kIndexPortBoard);
    ASSERT_EQ(EApiGPIOSetDirection(kBank, 0xFF, 0), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xA0), EAPI_STATUS_SUCCESS);
    ec.clear_trace();
    ASSERT_EQ(EApiGPIOSetLevel(kBank, 0x0F, 0x05), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_levels(), 0xA5);
    std::vector<std::uint32_t> levels_written;
    const auto ops = ec.operations();
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        // The value written is the access right after the command 0x12, which is why the loop
        // stops one short of the end. Matching on port 0x29A keeps data bytes from being taken for
        // the command.
        if (ops[i] == W(0x29A, 0x12)) levels_written.push_back(ops[i + 1].value);
    }
    // 0xA5 from bit 0 upwards: the first four levels come from the call, the last four are the old
    // 0xA0.
    EXPECT_EQ(levels_written, (std::vector<std::uint32_t>{1, 0, 1, 0, 0, 1, 0, 1}));
}

// Taking board() from Gpio and the configuration string from GetParam() lets each test below run
// unchanged on every board in the instantiation.
class GpioOnEachTransport : public Gpio, public ::testing::WithParamInterface<const char*> {};

// Each step builds on the last: 0xF0 becomes 0xF5 under mask 0x0F, then 0xC5 once mask 0x30 clears
// pins 4 and 5. Direction mask 0x81 turns pins 0 and 7 into inputs, which leaves outputs 0x7E.
TEST_P(GpioOnEachTransport, MaskedUpdatesLeaveTheOtherPinsAlone) {
    auto& ec = board(GetParam());
    ASSERT_EQ(EApiGPIOSetDirection(kBank, 0xFF, 0), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xF0), EAPI_STATUS_SUCCESS);
    ASSERT_EQ(EApiGPIOSetLevel(kBank, 0x0F, 0x05), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_levels(), 0xF5);
    ASSERT_EQ(EApiGPIOSetLevel(kBank, 0x30, 0x00), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_levels(), 0xC5);
    ASSERT_EQ(EApiGPIOSetDirection(kBank, 0x81, 0xFF), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_outputs(), 0x7E);

    std::uint32_t value = 0;
    ASSERT_EQ(EApiGPIOGetLevel(kBank, 0x0F, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 0x05u);
    ASSERT_EQ(EApiGPIOGetDirection(kBank, 0xFF, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 0x81u);
}

TEST_P(GpioOnEachTransport, SinglePinTakesOnlyBitZeroOfMaskAndValue) {
    auto& ec = board(GetParam());
    ASSERT_EQ(EApiGPIOSetDirection(3, 1, 0), EAPI_STATUS_SUCCESS);
    EXPECT_TRUE(ec.gpio_is_output(3));
    EXPECT_EQ(ec.gpio_outputs(), 0x08);
    ASSERT_EQ(EApiGPIOSetLevel(3, 1, 1), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_level(3), 1);
    // The mask is not zero, so the call is accepted; it still writes the pin, which falls from 1
    // to 0 although the value asks for 1.
    ASSERT_EQ(EApiGPIOSetLevel(3, 0x02, 1), EAPI_STATUS_SUCCESS);  // no bit 0: driven low
    EXPECT_EQ(ec.gpio_level(3), 0);
    ASSERT_EQ(EApiGPIOSetLevel(3, 0xFF, 0xFE), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_level(3), 0);
    ec.set_gpio_level(3, 1);
    // Starting at 7 shows that the export overwrites the whole word instead of merging one bit
    // into it.
    std::uint32_t value = 7;
    ASSERT_EQ(EApiGPIOGetLevel(3, 1, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 1u);
    ASSERT_EQ(EApiGPIOGetDirection(3, 1, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 0u);
    ASSERT_EQ(EApiGPIOGetDirection(4, 1, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 1u);
    // Pin 4 is an input and has just read as 1, so the 0 here comes from the mask, whose bit 0 is
    // clear.
    ASSERT_EQ(EApiGPIOGetDirection(4, 2, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 0u);
}

TEST_P(GpioOnEachTransport, BadIdsMasksAndPointersGiveTheirStatusCodes) {
    board(GetParam());
    std::uint32_t value = 0, other = 0;
    struct Case {
        const char* call;
        std::uint32_t status;
        std::uint32_t wanted;
    };
    // The calls run while this array is being initialised, in the order written; the loop below
    // only compares the statuses already stored. A zero mask is refused ahead of an unknown id, as
    // the case with id 8 shows. An unknown bank gives a plain error from the capabilities call but
    // counts as unsupported for the level calls.
    const Case cases[] = {
        {"GetCount(null)", EApiGPIOGetCount(nullptr), EAPI_STATUS_INVALID_PARAMETER},
        {"GetDirectionCaps(0, null, p)", EApiGPIOGetDirectionCaps(0, nullptr, &other),
         EAPI_STATUS_INVALID_PARAMETER},
        {"GetDirectionCaps(0, p, null)", EApiGPIOGetDirectionCaps(0, &value, nullptr),
         EAPI_STATUS_INVALID_PARAMETER},
        {"GetDirection mask 0", EApiGPIOGetDirection(kBank, 0, &value),
         EAPI_STATUS_INVALID_PARAMETER},
        {"GetLevel mask 0", EApiGPIOGetLevel(0, 0, &value), EAPI_STATUS_INVALID_PARAMETER},
        {"SetDirection mask 0", EApiGPIOSetDirection(kBank, 0, 0), EAPI_STATUS_INVALID_PARAMETER},
        {"SetLevel mask 0", EApiGPIOSetLevel(kBank, 0, 0xFF), EAPI_STATUS_INVALID_PARAMETER},
        {"GetDirection null", EApiGPIOGetDirection(kBank, 0xFF, nullptr),
         EAPI_STATUS_INVALID_PARAMETER},
        {"GetLevel null", EApiGPIOGetLevel(kBank, 0xFF, nullptr), EAPI_STATUS_INVALID_PARAMETER},
        {"mask 0 before bad id", EApiGPIOSetLevel(8, 0, 1), EAPI_STATUS_INVALID_PARAMETER},
        {"SetLevel id 8", EApiGPIOSetLevel(8, 1, 1), EAPI_STATUS_UNSUPPORTED},
        {"SetLevel bank 1", EApiGPIOSetLevel(0x10001, 0xFF, 1), EAPI_STATUS_UNSUPPORTED},
        {"GetLevel bank 2", EApiGPIOGetLevel(0x10002, 0xFF, &value), EAPI_STATUS_UNSUPPORTED},
        {"GetDirection id 0xFFFFFFFF", EApiGPIOGetDirection(0xFFFFFFFF, 1, &value),
         EAPI_STATUS_UNSUPPORTED},
        {"SetDirection id 0x20000", EApiGPIOSetDirection(0x20000, 1, 1), EAPI_STATUS_UNSUPPORTED},
        {"GetDirectionCaps bank 1", EApiGPIOGetDirectionCaps(0x10001, &value, &other),
         EAPI_STATUS_ERROR},
        {"GetDirectionCaps id 9", EApiGPIOGetDirectionCaps(9, &value, &other),
         EAPI_STATUS_UNSUPPORTED},
    };
    for (const auto& c : cases) EXPECT_EQ(c.status, c.wanted) << c.call;
}

// With six pins, ids 0 to 5 are present. Pin 7 is absent yet still a valid id, so its capabilities
// succeed with zeros, while the whole bank fails and leaves the caller's 9 as it was.
TEST_P(GpioOnEachTransport, CountAndCapsFollowTheItemMap) {
    board(std::string(GetParam()) + ",gpio=6");
    std::uint32_t count = 0, inputs = 9, outputs = 9;
    ASSERT_EQ(EApiGPIOGetCount(&count), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(count, 6u);
    EXPECT_EQ(EApiGPIOGetDirectionCaps(kBank, &inputs, &outputs), EAPI_STATUS_ERROR);
    EXPECT_EQ(inputs, 9u);
    ASSERT_EQ(EApiGPIOGetDirectionCaps(5, &inputs, &outputs), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(inputs, 1u);
    EXPECT_EQ(outputs, 1u);
    ASSERT_EQ(EApiGPIOGetDirectionCaps(7, &inputs, &outputs), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(inputs, 0u);
    EXPECT_EQ(outputs, 0u);
}

std::string transport_name(std::size_t index) {
    // The order must match the values of the instantiation below, since the name is picked by
    // position. A fifth configuration needs a fifth name, or the index runs past the array.
    static const char* const names[] = {"IndexPort", "Mailbox", "IndexPortNewFirmware",
                                        "MailboxOldFirmware"};
    return names[index];
}

INSTANTIATE_TEST_SUITE_P(Kelvra, GpioOnEachTransport,
                         // GPIO follows the controller kind alone: the firmware generation
                         // (and so the RAM and table transport) does not change it.
                         ::testing::Values(kIndexPortBoard, kMailboxBoard, "kind=16,fw=11.06.00.00",
                                           "kind=18,fw=11.05.00.00"),
                         [](const auto& test) { return transport_name(test.index); });

// For the bank the answer is a number of pins, 8 each way, not a mask such as 0xFF.
TEST_F(Gpio, FullBankCapsAreEightInputsAndEightOutputs) {
    board(kIndexPortBoard);
    std::uint32_t inputs = 0, outputs = 0;
    ASSERT_EQ(EApiGPIOGetDirectionCaps(kBank, &inputs, &outputs), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(inputs, 8u);
    EXPECT_EQ(outputs, 8u);
}

TEST_F(Gpio, AbsentPinIsNeverSelectedAndTheBankReportsTheGapAfterTheOthers) {
    auto& ec = board(std::string(kIndexPortBoard) + ",gpio=6");
    EXPECT_EQ(EApiGPIOSetLevel(6, 1, 1), EAPI_STATUS_NOT_FOUND);
    std::uint32_t value = 0;
    EXPECT_EQ(EApiGPIOGetLevel(7, 1, &value), EAPI_STATUS_NOT_FOUND);
    // For a single absent pin the refusal comes before any port access.
    EXPECT_TRUE(ec.operations().empty());

    // A bank call does not stop at the gap: pins 0 to 5 take their bits, giving 0x3F and then
    // 0x2A, and the status still reports that pins 6 and 7 were not found.
    EXPECT_EQ(EApiGPIOSetDirection(kBank, 0xFF, 0), EAPI_STATUS_NOT_FOUND);
    EXPECT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0x2A), EAPI_STATUS_NOT_FOUND);
    EXPECT_EQ(ec.gpio_outputs(), 0x3F);  // the six present pins were still driven
    EXPECT_EQ(ec.gpio_levels(), 0x2A);
    EXPECT_EQ(EApiGPIOGetLevel(kBank, 0xFF, &value), EAPI_STATUS_NOT_FOUND);

    // A mask of the present pins only is a whole success.
    EXPECT_EQ(EApiGPIOSetLevel(kBank, 0x3F, 0x15), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_levels(), 0x15);
    ASSERT_EQ(EApiGPIOGetLevel(kBank, 0x3F, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 0x15u);
    ASSERT_EQ(EApiGPIOGetDirection(kBank, 0x0F, &value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 0x00u);
    // The trace has not been cleared since board(), so this search covers the selections of every
    // call above, the bank calls with absent pins in their mask included.
    const auto ops = ec.operations();
    for (std::size_t i = 0; i + 1 < ops.size(); ++i) {
        if (ops[i] == W(0x29A, 0x10)) {
            EXPECT_NE(ops[i + 1], W(0x299, 0xFF)) << describe(ops);
        }
    }
}

// A pin that is present but silent gives an error, where an absent one gives not found.
TEST_F(Gpio, PinThatDoesNotAnswerGivesAnErrorOnceAllPinsWereTried) {
    auto& ec = board(kIndexPortBoard);
    ASSERT_EQ(EApiGPIOSetDirection(kBank, 0xFF, 0), EAPI_STATUS_SUCCESS);
    ec.set_dead_pin(2, true);
    EXPECT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xFF), EAPI_STATUS_ERROR);
    // 0xFF without bit 2 is 0xFB: the pins after the silent one were still written.
    EXPECT_EQ(ec.gpio_levels(), 0xFB);  // every other pin took its bit
    std::uint32_t value = 0x55;
    EXPECT_EQ(EApiGPIOGetLevel(2, 1, &value), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiGPIOGetLevel(kBank, 0xFF, &value), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiGPIOGetDirection(2, 1, &value), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiGPIOSetLevel(2, 1, 1), EAPI_STATUS_ERROR);
    // None of the three failed reads above touched the caller's word.
    EXPECT_EQ(value, 0x55u);
    ec.set_dead_pin(2, false);
    // The failure leaves nothing behind that blocks later calls: once the pin answers, the same
    // call succeeds.
    EXPECT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xFF), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(ec.gpio_levels(), 0xFF);
}

TEST_F(Gpio, MailboxRequestThatFailsGivesAnError) {
    auto& ec = board(kMailboxBoard);
    // The fault is set only after board() has returned, so the initialisation itself meets a
    // controller that answers.
    ec.set_fault(sim::ec::Fault::NoAnswer);
    std::uint32_t value = 0;
    EXPECT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xF2), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiGPIOGetLevel(1, 1, &value), EAPI_STATUS_ERROR);
}

TEST_F(Gpio, MailboxPinDirectionThatIsNeitherInputNorOutputIsNotFound) {
    auto& ec = board(kMailboxBoard);
    // The handler stands in for the controller's answer to the direction read: data in register 3,
    // length in register 47, and the returned 1 is the success status. The request therefore goes
    // through, and it is the byte 0xC0 that makes the result not found. On the index port, 0x80
    // marks an input and 0x40 an output; 0xC0 has both bits.
    ec.on_mailbox_command(0x30, [](std::array<std::uint8_t, 48>& r) -> std::uint8_t {
        r[3] = 0xC0;
        r[47] = 0;
        return 1;
    });
    std::uint32_t value = 0;
    EXPECT_EQ(EApiGPIOGetDirection(1, 1, &value), EAPI_STATUS_NOT_FOUND);
}

// The initialisation succeeds on this kind and only the level and direction calls fail. The count
// and the capabilities still answer, with 8 pins when the configuration names no number.
TEST_F(Gpio, CommandPortControllerHasNoGpioButStillCountsItsPins) {
    board("kind=28,fw=12.00.00.00");
    std::uint32_t value = 0, other = 0;
    EXPECT_EQ(EApiGPIOSetLevel(kBank, 0xFF, 0xF2), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiGPIOSetDirection(0, 1, 0), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiGPIOGetLevel(kBank, 0xFF, &value), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiGPIOGetDirection(7, 1, &value), EAPI_STATUS_ERROR);
    EXPECT_EQ(EApiGPIOGetCount(&value), EAPI_STATUS_SUCCESS);
    EXPECT_EQ(value, 8u);
    EXPECT_EQ(EApiGPIOGetDirectionCaps(kBank, &value, &other), EAPI_STATUS_SUCCESS);
}

}  // namespace
}  // namespace boardlib_test
