// What the sender lets out: the words that still go out after a test has ended, the ranges of
// the set-up values, and the alarm words a pause looks for in a port's input.

#include "link/send_rules.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "link/link_word.h"
#include "link/reading.h"

namespace link_test {
namespace {

using namespace zlink;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(SendRules, OnlyTheWordsThatEndABoardsWorkGoOutAfterTheEnd) {
    for (const CodeInfo& code : kCodeTable) {
        if (code.direction != Direction::ToBoard) continue;
        const bool ends = code.name.find("STOP") != std::string_view::npos ||
                          code.value == WAVE_OUTPUT_OFF || code.value == WAVE_TEST_END ||
                          code.value == VOLT_END_POLARITY;
        EXPECT_EQ(ends_board_work(code.board, code.value), ends) << code.name;
    }
    // A code counts on its own board only, and a value word never ends anything.
    EXPECT_FALSE(ends_board_work(Board::Cur, WAVE_STOP_EXCITATION));
    EXPECT_FALSE(ends_board_work(Board::Wave, 0.0f));
}

TEST(SendRules, TheSenderRefusesValuesOutsideTheRangeOfTheirSetUpCode) {
    struct Case {
        Board board;
        float code;  // sent before the value (0: none)
        float value;
        bool admitted;
    };
    const Case cases[] = {
        // Amplitudes: up to 120.
        {Board::Wave, WAVE_SET_AMPLITUDE, 0.0f, true},
        {Board::Wave, WAVE_SET_AMPLITUDE, 120.0f, true},
        {Board::Wave, WAVE_SET_AMPLITUDE, 120.01f, false},
        {Board::Wave, WAVE_SET_AMPLITUDE, -1.0f, false},
        {Board::Wave, WAVE_SET_AMPLITUDE, 1e30f, false},
        {Board::Wave, WAVE_SET_AMPLITUDE, kNaN, false},
        // The polarity pulse: 12 to 120.
        {Board::Wave, WAVE_START_POLARITY, 12.0f, true},
        {Board::Wave, WAVE_START_POLARITY, 11.9f, false},
        {Board::Wave, WAVE_START_POLARITY, 121.0f, false},
        // The demagnetisation limit: at most 160, on both boards.
        {Board::Wave, WAVE_SET_DEMAG_LIMIT, 160.0f, true},
        {Board::Cur, CUR_SET_DEMAG_LIMIT, 160.5f, false},
        // The demagnetisation resistance: any reading-sized number.
        {Board::Wave, WAVE_SET_DEMAG_RESISTANCE, 0.7f, true},
        {Board::Cur, CUR_SET_DEMAG_RESISTANCE, 1e30f, false},
        {Board::Cur, CUR_SET_DEMAG_RESISTANCE, kInf, false},
        // Frequencies and block words: finite and reading-sized.
        {Board::Volt, VOLT_SET_FREQUENCY, 50.0f, true},
        {Board::Cur, CUR_SET_EXCITATION_FREQUENCY, -kInf, false},
        {Board::Wave, WAVE_SETUP_BLOCK, 20000.0f, true},
        {Board::Wave, WAVE_SETUP_BLOCK, kReadingLimit * 2, false},
        // A value with no set-up code before it.
        {Board::Volt, 0.0f, kNaN, false},
        {Board::Volt, 0.0f, 10.0f, true},
        // A code never reaches a board that waits for a value: it would be taken for it.
        {Board::Wave, WAVE_SET_AMPLITUDE, WAVE_OUTPUT_OFF, false},
        {Board::Wave, 0.0f, WAVE_OUTPUT_OFF, true},
    };
    for (const Case& c : cases) {
        OutgoingWords line(c.board);
        if (c.code != 0) {
            ASSERT_TRUE(line.admits(c.code));
            line.sent(c.code);
        }
        EXPECT_EQ(line.admits(c.value), c.admitted)
            << board_name(c.board) << " " << c.code << " then " << c.value;
    }
}

TEST(SendRules, ARangeHoldsForItsCodesValueWordsOnly) {
    OutgoingWords wave(Board::Wave);
    wave.sent(WAVE_SET_AMPLITUDE);
    EXPECT_FALSE(wave.admits(500.0f));
    wave.sent(50.0f);                  // the amplitude itself
    EXPECT_TRUE(wave.admits(500.0f));  // after it: any reading-sized number
    wave.sent(WAVE_SETUP_BLOCK, 8);    // a block of eight values: all of them are owed
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(wave.owes_values()) << "after " << i << " of its values";
        EXPECT_FALSE(wave.admits(WAVE_TEST_END)) << "after " << i << " of its values";
        wave.sent(1.0f);
    }
    EXPECT_FALSE(wave.owes_values());
    EXPECT_FALSE(wave.admits(kInf));
    wave.sent(WAVE_SET_DEMAG_LIMIT);
    EXPECT_FALSE(wave.admits(161.0f));
}

// A sequence is checked whole before its first word goes out: the first word refused, or the
// end when a message would be left open.
TEST(SendRules, ASequenceIsRefusedBeforeItsFirstWordWhenAnyOfItsWordsCannotGo) {
    constexpr int gap = LINK_GAP_MS;
    struct Case {
        const char* what;
        std::vector<TimedWord> words;
        std::optional<std::size_t> refused;
    };
    const Case cases[] = {
        {"a code with its value",
         {{gap, PORT_WAVE, WAVE_SET_AMPLITUDE}, {gap, PORT_WAVE, 40.0f}},
         std::nullopt},
        {"the value out of range: refused at the value, before the code goes",
         {{gap, PORT_WAVE, WAVE_START_POLARITY}, {gap, PORT_WAVE, 11.0f}},
         1},
        {"a value that is no number",
         {{gap, PORT_WAVE, WAVE_SET_AMPLITUDE}, {gap, PORT_WAVE, kNaN}},
         1},
        {"two boards' messages interleaved",
         {{gap, PORT_CUR, CUR_SET_PT_FREQUENCY},
          {0, PORT_WAVE, WAVE_SET_PT_FREQUENCY},
          {0, PORT_CUR, 50.0f},
          {0, PORT_WAVE, 50.0f}},
         std::nullopt},
        {"a code to a board that waits for a value",
         {{gap, PORT_WAVE, WAVE_SET_FREQUENCY}, {gap, PORT_WAVE, WAVE_START_ERROR_STAGE}},
         1},
        {"a message left open at the end", {{gap, PORT_VOLT, VOLT_SET_FREQUENCY}}, 1},
        {"a block and all of its values, then the next code",
         {{gap, PORT_WAVE, WAVE_SETUP_BLOCK},
          {gap, PORT_WAVE, 1.0f},
          {gap, PORT_CUR, CUR_START_EXCITATION_RUN},
          {gap, PORT_WAVE, 2.0f},
          {gap, PORT_WAVE, WAVE_START_EXCITATION_RUN}},
         std::nullopt},
        {"a block value out of range",
         {{gap, PORT_WAVE, WAVE_SETUP_BLOCK}, {gap, PORT_WAVE, 1.0f}, {gap, PORT_WAVE, kInf}},
         2},
        {"a word to no board", {{gap, 3, 1.0f}}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(first_refused(OutgoingWords(Board::Wave), OutgoingWords(Board::Volt),
                                OutgoingWords(Board::Cur), c.words),
                  c.refused)
            << c.what;
    }
    // A line that still waits for a value refuses a sequence that begins with a code.
    OutgoingWords waiting(Board::Wave);
    waiting.sent(WAVE_SET_AMPLITUDE);
    const TimedWord next[] = {{gap, PORT_WAVE, WAVE_TEST_END}};
    EXPECT_EQ(first_refused(waiting, OutgoingWords(Board::Volt), OutgoingWords(Board::Cur), next),
              std::optional<std::size_t>(0));
}

TEST(SendRules, ABlocksValuesAreTheWordsToItsBoardUpToItsNextCode) {
    const TimedWord words[] = {
        {0, PORT_WAVE, WAVE_SETUP_BLOCK},
        {0, PORT_WAVE, 1.0f},
        {0, PORT_CUR, 7.0f},
        {0, PORT_WAVE, 2.0f},
        {0, PORT_WAVE, 3.0f},
        {0, PORT_WAVE, WAVE_START_DEMAG},
        {0, PORT_WAVE, 4.0f},
    };
    EXPECT_EQ(block_values(words, 0), 3);
    EXPECT_EQ(block_values(words, 5), 1);  // up to the end
}

std::vector<std::uint8_t> bytes_of(const std::vector<float>& words) {
    std::vector<std::uint8_t> bytes;
    for (float w : words) {
        const WordBytes b = encode_word(w);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    return bytes;
}

TEST(SendRules, AnAlarmWordIsFoundAmongTheWholeWordsWaitingOnItsOwnBoardsLine) {
    struct Case {
        Board board;
        std::vector<float> words;
        std::size_t cut;  // bytes left off the end
        bool alarm;
    };
    const Case cases[] = {
        {Board::Wave, {WAVE_ALARM_OVERLOAD}, 0, true},
        {Board::Wave, {WAVE_HANDOVER, 1.5f, WAVE_ALARM_WIRING}, 0, true},
        {Board::Cur, {CUR_RATIO_STEP_DONE, CUR_ALARM_CURRENT_ZERO}, 0, true},
        {Board::Cur, {CUR_ALARM_LOW_INDUCTANCE}, 0, true},
        {Board::Cur, {CUR_RATIO_STEP_DONE, CUR_MARK_STEP_CURRENT, 0.5f}, 0, false},
        {Board::Cur, {WAVE_ALARM_OVERLOAD}, 0, false},   // another board's code means nothing
        {Board::Wave, {WAVE_ALARM_OVERHEAT}, 1, false},  // not a whole word yet
        {Board::Volt, {}, 0, false},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = bytes_of(c.words);
        bytes.resize(bytes.size() - c.cut);
        EXPECT_EQ(alarm_waits(c.board, bytes), c.alarm)
            << board_name(c.board) << " with " << c.words.size() << " words";
    }
}

}  // namespace
}  // namespace link_test
