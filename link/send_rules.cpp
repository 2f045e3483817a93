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
    if (find_code(board_, Direction::ToBoard, word) != nullptr) return true;
    const ValueRange range = values_due_ != 0 ? value_range(board_, code_) : kAnyReading;
    return std::isfinite(word) && word >= range.low && word <= range.high;
}

void OutgoingWords::sent(float word) {
    if (const CodeInfo* code = find_code(board_, Direction::ToBoard, word)) {
        code_ = code->value;
        values_due_ = code->follows;
        return;
    }
    if (values_due_ > 0) --values_due_;
}

float OutgoingWords::closing_value() const {
    return std::max(0.0f, value_range(board_, code_).low);
}

bool alarm_waits(Board board, std::span<const std::uint8_t> bytes) {
    for (std::size_t at = 0; at + kWordBytes <= bytes.size(); at += kWordBytes) {
        const float word = decode_word(bytes.subspan(at).first<kWordBytes>());
        const CodeInfo* code = find_code(board, Direction::FromBoard, word);
        if (code != nullptr && code->kind == Kind::Alarm) return true;
    }
    return false;
}

}  // namespace zlink
