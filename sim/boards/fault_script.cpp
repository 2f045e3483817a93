#include "sim/boards/fault_script.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "link/link_codes.h"

namespace sim {
namespace {

bool parse_int(std::string_view text, long long& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// A word of a "send" fault: a code the board sends, by name, or a value word.
bool parse_word(std::string_view text, zlink::Board board, float& out) {
    if (const zlink::CodeInfo* code = zlink::find_code(text)) {
        if (code->board != board || code->direction != zlink::Direction::FromBoard) return false;
        out = code->value;
        return true;
    }
    return parse_value_word(text, out);
}

}  // namespace

bool parse_value_word(std::string_view text, float& out) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    if (text == "nan" || text == "inf" || text == "-inf") {
        out = text == "nan"   ? std::numeric_limits<float>::quiet_NaN()
              : text == "inf" ? kInf
                              : -kInf;
        return true;
    }
    const char* end = text.data() + text.size();
    if (text.size() > 2 && text.size() <= 10 && text[0] == '0' &&
        (text[1] == 'x' || text[1] == 'X')) {
        std::uint32_t bits = 0;
        const auto [ptr, ec] = std::from_chars(text.data() + 2, end, bits, 16);
        if (ec != std::errc() || ptr != end) return false;
        out = std::bit_cast<float>(bits);
        return true;
    }
    // Read as a double: a number below the single's normal range still gives its denormal.
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty() || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

std::string parse_fault(const std::string& text, FaultScript& wave, FaultScript& volt,
                        FaultScript& cur) {
    FaultScript* all[] = {&wave, &volt, &cur};
    const std::string_view t(text);
    const auto colon = t.find(':');
    const std::string_view head = t.substr(0, colon);
    const std::string_view arg = colon == std::string_view::npos ? "" : t.substr(colon + 1);

    if (head == "silence" && arg.empty()) {
        for (FaultScript* f : all) f->silent = true;
        return {};
    }
    if (head == "garbage" || head == "stray") {
        long long n = head == "garbage" ? 3 : 1;
        if (!arg.empty() && !parse_int(arg, n)) return "bad count in fault '" + text + "'";
        if (n < 0 || n > (head == "garbage" ? 1000 : 3)) return "count out of range: " + text;
        for (FaultScript* f : all) (head == "garbage" ? f->garbage_words : f->stray_bytes) = int(n);
        return {};
    }
    if (head == "value") {
        const auto eq = arg.find('=');
        const zlink::CodeInfo* marker = zlink::find_code(arg.substr(0, eq));
        if (marker == nullptr || marker->direction != zlink::Direction::FromBoard) {
            return "no code sent by a board is called '" + std::string(arg.substr(0, eq)) + "'";
        }
        float value = 0.0f;
        if (eq == std::string_view::npos || !parse_value_word(arg.substr(eq + 1), value)) {
            return "bad value in fault '" + text + "'";
        }
        FaultScript& target = marker->board == zlink::Board::Wave   ? wave
                              : marker->board == zlink::Board::Volt ? volt
                                                                    : cur;
        target.values.push_back({marker->value, value});
        return {};
    }
    if ((head == "alarm" || head == "send") && !arg.empty()) {
        std::string_view rest = arg;
        ScriptedAlarm alarm;
        const auto plus = rest.find('+');
        if (plus != std::string_view::npos) {
            long long ms = 0;
            if (!parse_int(rest.substr(plus + 1), ms) || ms < 0) return "bad delay: " + text;
            alarm.delay_ms = ms;
            rest = rest.substr(0, plus);
        }
        const auto at = rest.find('@');
        const std::string_view words = rest.substr(0, at);
        const std::string_view name = words.substr(0, words.find(','));
        const zlink::CodeInfo* code = zlink::find_code(name);
        if (code == nullptr || code->direction != zlink::Direction::FromBoard) {
            return "no code sent by a board is called '" + std::string(name) + "'";
        }
        alarm.code = code->value;
        if (head == "alarm" && name.size() != words.size()) return "one code per alarm: " + text;
        for (std::size_t start = name.size(); start < words.size();) {
            const std::size_t end = std::min(words.find(',', start + 1), words.size());
            const std::string_view word = words.substr(start + 1, end - start - 1);
            float value = 0;
            if (!parse_word(word, code->board, value)) {
                return "'" + std::string(word) + "' is no number and no code of that board";
            }
            alarm.then.push_back(value);
            start = end;
        }
        if (at != std::string_view::npos) {
            const std::string_view trigger_name = rest.substr(at + 1);
            const zlink::CodeInfo* trigger = zlink::find_code(trigger_name);
            if (trigger == nullptr || trigger->board != code->board ||
                trigger->direction != zlink::Direction::ToBoard) {
                return "no code to the same board is called '" + std::string(trigger_name) + "'";
            }
            alarm.trigger = trigger->value;
        }
        FaultScript& target = code->board == zlink::Board::Wave   ? wave
                              : code->board == zlink::Board::Volt ? volt
                                                                  : cur;
        target.alarms.push_back(alarm);
        return {};
    }
    return "unknown fault '" + text + "'";
}

}  // namespace sim
