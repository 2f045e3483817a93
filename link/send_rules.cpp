/*
 * Checks the words meant for the boards: a code is refused while its line still owes values, and a
 * value must lie in the range of the code before it. OutgoingWords keeps this state for one line;
 * admits() only asks, so sent() has to record each word that goes out or the next answer is wrong.
 * first_refused() tries a whole timed list with the same two calls, and alarm_waits() searches
 * received bytes instead.
 */
#include "link/send_rules.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "link/link_word.h"
#include "link/reading.h"

namespace zlink {

namespace {

constexpr std::array kBoardWorkEnds = {
    WAVE_STOP_EXCITATION, WAVE_OUTPUT_OFF,      WAVE_STOP_BURDEN, WAVE_STOP_PT, WAVE_TEST_END,
    CUR_STOP_EXCITATION,  CUR_STOP_RATIO_STAGE, CUR_STOP_BURDEN,  CUR_STOP_PT,  VOLT_END_POLARITY,
};

struct RangeOfCode {
    float code;
    ValueRange range;
};

// The demagnetisation limit is capped at 160 (at 100 or 120 on a weaker supply or a low
// loop resistance); a polarity pulse is driven between 12 and 120; no amplitude exceeds 120.
constexpr std::array kRanges = {
    RangeOfCode{WAVE_SET_AMPLITUDE, {0.0f, AMPLITUDE_MAX}},
    RangeOfCode{WAVE_START_POLARITY, {POLARITY_MIN_AMPLITUDE, AMPLITUDE_MAX}},
    RangeOfCode{WAVE_SET_DEMAG_LIMIT, {0.0f, 160.0f}},
    RangeOfCode{CUR_SET_DEMAG_LIMIT, {0.0f, 160.0f}},
};

constexpr ValueRange kAnyReading{-kReadingLimit, kReadingLimit};

}  // namespace

bool ends_board_work(Board board, float word) {
    const CodeInfo* code = find_code(board, Direction::ToBoard, word);
    if (code == nullptr) return false;
    for (float end : kBoardWorkEnds) {
        if (code->value == end) return true;
    }
    return false;
}

ValueRange value_range(Board board, float code) {
    const CodeInfo* info = find_code(board, Direction::ToBoard, code);
    if (info == nullptr) return kAnyReading;
    for (const RangeOfCode& entry : kRanges) {
        if (entry.code == info->value) return entry.range;
    }
    return kAnyReading;
}

bool OutgoingWords::admits(float word) const {
    // A word equal to one of this board's codes is judged as a code even where a value is due, so
    // it is refused until the count is back at 0.
    if (find_code(board_, Direction::ToBoard, word) != nullptr) return values_due_ == 0;
    const ValueRange range = values_due_ != 0 ? value_range(board_, code_) : kAnyReading;
    return std::isfinite(word) && word >= range.low && word <= range.high;
}

void OutgoingWords::sent(float word, int block_values) {
    if (const CodeInfo* code = find_code(board_, Direction::ToBoard, word)) {
        code_ = code->value;
        // A block code has no fixed count, so the caller supplies it. A negative count would never
        // run down to 0 and would hold back every later code, hence the floor.
        values_due_ = code->follows == kFollowsBlock ? std::max(block_values, 0) : code->follows;
        return;
    }
    if (values_due_ > 0) --values_due_;
}

std::optional<Board> board_of_port(std::uint8_t port) {
    switch (port) {
        case PORT_WAVE:
            return Board::Wave;
        case PORT_VOLT:
            return Board::Volt;
        case PORT_CUR:
            return Board::Cur;
        default:
            return std::nullopt;
    }
}

int block_values(std::span<const TimedWord> words, std::size_t at) {
    int values = 0;
    for (std::size_t k = at + 1; k < words.size(); ++k) {
        // The list mixes ports, so other lines' words are skipped: wave code, current word, two
        // wave values, wave code gives 2 for the first word.
        if (words[k].port != words[at].port) continue;
        const std::optional<Board> board = board_of_port(words[k].port);
        if (board && find_code(*board, Direction::ToBoard, words[k].word) != nullptr) break;
        ++values;
    }
    return values;
}

// The lines are taken by value, so the trial leaves the caller's counts untouched. A result of
// words.size() means that each word passed but some line still owes values at the end.
std::optional<std::size_t> first_refused(OutgoingWords wave, OutgoingWords volt, OutgoingWords cur,
                                         std::span<const TimedWord> words) {
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::optional<Board> board = board_of_port(words[k].port);
        if (!board) return k;
        OutgoingWords& line = *board == Board::Wave ? wave : *board == Board::Volt ? volt : cur;
        if (!line.admits(words[k].word)) return k;
        line.sent(words[k].word, block_values(words, k));
    }
    if (wave.owes_values() || volt.owes_values() || cur.owes_values()) return words.size();
    return std::nullopt;
}

bool alarm_waits(Board board, std::span<const std::uint8_t> bytes) {
    // Words are cut every four bytes from the start, so the bytes must begin on a word boundary;
    // an incomplete word at the end is not examined.
    for (std::size_t at = 0; at + kWordBytes <= bytes.size(); at += kWordBytes) {
        const float word = decode_word(bytes.subspan(at).first<kWordBytes>());
        const CodeInfo* code = find_code(board, Direction::FromBoard, word);
        if (code != nullptr && code->kind == Kind::Alarm) return true;
    }
    return false;
}

}  // namespace zlink
