#include "settings/digit_filter.h"

#include <vector>

#include "vb/convert.h"

namespace settings {

namespace {

// The characters of a UTF-8 text as byte ranges; a stray continuation byte stays with the
// character before it, so any byte sequence splits without loss.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        const bool continuation =
            i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (i == text.size() || !continuation) {
            out.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return out;
}

std::string_view trim_blanks(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

int count_of(const std::vector<std::string_view>& chars, std::string_view c) {
    int n = 0;
    for (auto ch : chars) n += ch == c ? 1 : 0;
    return n;
}

bool is_digit(std::string_view c) {
    return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

}  // namespace

void run_digit_filter(const DigitFilterRule& rule, std::string_view text, const SetText& set_text) {
    // A copy: setting the box's text may change what `text` refers to.
    const std::string s(trim_blanks(text));
    const std::vector<std::string_view> chars = characters(s);
    const int length = static_cast<int>(chars.size());
    // The first k characters of s.
    auto first = [&](int k) {
        std::string out;
        for (int i = 0; i < k; ++i) out += chars[static_cast<std::size_t>(i)];
        return out;
    };

    if (rule.many_minus_empty_first && count_of(chars, "-") >= 2) {
        set_text("");
        return;
    }
    if (rule.max_length > 0 && length > rule.max_length) {
        // Typing makes a text at most one character too long, and that character is cut. A
        // longer text (pasted, or set by code) is cut to the limit at once and filtered as
        // such by the nested run: cutting one character per nested run would nest as deep as
        // the text is long.
        if (length > rule.max_length + 1) {
            set_text(first(rule.max_length));
            return;
        }
        set_text(first(length - 1));
    }

    int dots = 0;
    for (int pos = 1; pos <= length; ++pos) {
        const std::string_view c = chars[static_cast<std::size_t>(pos - 1)];
        if (is_digit(c)) continue;
        if (c == "." && rule.dot != DotRule::not_allowed) {
            if (rule.dot == DotRule::cut_after_third && pos > 3) {
                set_text(first(pos - 1));
            } else if (rule.dot == DotRule::second_empties && ++dots > 1) {
                set_text("");
            }
            continue;
        }
        if (c == "?" && rule.question_mark) continue;
        if (c == "-" && rule.minus == MinusRule::anywhere) continue;
        if (c == "-" && rule.minus == MinusRule::first_only) {
            if (pos > 1) set_text(first(pos - 1));
            continue;
        }
        // A rejected character: everything from it on is lost, and the checks are skipped.
        set_text(pos == 1 ? std::string() : first(pos - 1));
        return;
    }

    if (rule.leading_dot_empties && length > 0 && chars[0] == ".") {
        set_text(rule.lone_dot_becomes_zero && length == 1 ? "0." : "");
    }
    if (rule.late_minus_empties) {
        for (int pos = 2; pos <= length && pos <= 6; ++pos) {
            if (chars[static_cast<std::size_t>(pos - 1)] == "-") {
                set_text("");
                break;
            }
        }
    }
    if (rule.many_dots_empty && count_of(chars, ".") > 1) set_text("");
    if (rule.many_minus_empty && count_of(chars, "-") > 1) set_text("");
    if (rule.above_one_becomes_one && vb::Val(s) > 1) set_text("1");
}

}  // namespace settings
