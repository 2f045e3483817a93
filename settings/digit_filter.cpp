#include "settings/digit_filter.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "forms/utf8.h"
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

// One text that the scan sets: the first `prefix` characters of s, or `fixed` when prefix is
// negative. `length_cut` marks the cut of a text longer than the box's limit.
struct Assignment {
    int prefix = -1;
    std::string_view fixed;
    bool length_cut = false;

    static Assignment first(int k, bool length_cut = false) { return {k, {}, length_cut}; }
    static Assignment text(std::string_view fixed) { return {-1, fixed, false}; }
};

// The scan over the characters of s: calls `assign` for every text that it sets, in order,
// exactly as the box's handler sets them one after the other.
template <class Assign>
void scan(const DigitFilterRule& rule, std::string_view s,
          const std::vector<std::string_view>& chars, Assign&& assign) {
    const int length = static_cast<int>(chars.size());
    auto cut_before = [&](int pos) { assign(Assignment::first(pos - 1)); };
    auto set_fixed = [&](std::string_view text) { assign(Assignment::text(text)); };

    if (rule.many_minus_empty_first && count_of(chars, "-") >= 2) {
        set_fixed("");
        return;
    }
    if (rule.max_length > 0 && length > rule.max_length) {
        assign(Assignment::first(length - 1, /*length_cut=*/true));
    }

    int dots = 0;
    for (int pos = 1; pos <= length; ++pos) {
        const std::string_view c = chars[static_cast<std::size_t>(pos - 1)];
        if (is_digit(c)) continue;
        if (c == "." && rule.dot != DotRule::not_allowed) {
            if (rule.dot == DotRule::cut_after_third && pos > 3) {
                cut_before(pos);
            } else if (rule.dot == DotRule::second_empties && ++dots > 1) {
                set_fixed("");
            }
            continue;
        }
        if (c == "?" && rule.question_mark) continue;
        if (c == "-" && rule.minus == MinusRule::anywhere) continue;
        if (c == "-" && rule.minus == MinusRule::first_only) {
            if (pos > 1) cut_before(pos);
            continue;
        }
        // A rejected character: everything from it on is lost, and the checks are skipped.
        if (pos == 1) {
            set_fixed("");
        } else {
            cut_before(pos);
        }
        return;
    }

    if (rule.leading_dot_empties && length > 0 && chars[0] == ".") {
        set_fixed(rule.lone_dot_becomes_zero && length == 1 ? "0." : "");
    }
    if (rule.late_minus_empties) {
        for (int pos = 2; pos <= length && pos <= 6; ++pos) {
            if (chars[static_cast<std::size_t>(pos - 1)] == "-") {
                set_fixed("");
                break;
            }
        }
    }
    if (rule.many_dots_empty && count_of(chars, ".") > 1) set_fixed("");
    if (rule.many_minus_empty && count_of(chars, "-") > 1) set_fixed("");
    if (rule.above_one_becomes_one && vb::Val(s) > 1) set_fixed("1");
}

}  // namespace

void run_digit_filter(const DigitFilterRule& rule, std::string_view text, const SetText& set_text) {
    // A copy: setting the box's text may change what `text` refers to.
    const std::string s(trim_blanks(text));
    const std::vector<std::string_view> chars = characters(s);
    const int length = static_cast<int>(chars.size());
    auto text_of = [&](const Assignment& a) {
        if (a.prefix < 0) return std::string(a.fixed);
        std::string out;
        for (int i = 0; i < a.prefix; ++i) out += chars[static_cast<std::size_t>(i)];
        return out;
    };

    // Typing makes a text at most one character too long: every assignment is made in turn,
    // each running the box's handler again on its text.
    if (rule.max_length <= 0 || length <= rule.max_length + 1) {
        scan(rule, s, chars, [&](const Assignment& a) { set_text(text_of(a)); });
        return;
    }

    // A longer text (pasted, or set by code from a stored value). Made in turn, the cuts would
    // nest as deep as the text is long, and each cut of a late "." would start such a cascade
    // of its own: the work would grow exponentially with the length. Only the text set last
    // decides what stays (the nested run on it has the final word), so only that one is set.
    // When the length cut is the only assignment, every shorter prefix passes the scan as the
    // whole text did, and the cascade of cuts ends where the text is cut to the limit.
    std::optional<Assignment> last;
    int assignments = 0;
    scan(rule, s, chars, [&](const Assignment& a) {
        last = a;
        ++assignments;
    });
    if (assignments == 1 && last->length_cut) {
        set_text(text_of(Assignment::first(rule.max_length)));
    } else {
        set_text(text_of(*last));
    }
}

int caret_after_filter(std::string_view before, std::string_view after, int caret) {
    const std::u32string old_text = forms::utf8::decode(before);
    const std::u32string new_text = forms::utf8::decode(after);
    const std::size_t shorter = std::min(old_text.size(), new_text.size());
    std::size_t prefix = 0;
    while (prefix < shorter && old_text[prefix] == new_text[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (prefix + suffix < shorter &&
           old_text[old_text.size() - 1 - suffix] == new_text[new_text.size() - 1 - suffix]) {
        ++suffix;
    }
    const auto old_length = static_cast<int>(old_text.size());
    const auto new_length = static_cast<int>(new_text.size());
    const auto replaced_from = static_cast<int>(prefix);
    const int replaced_to = old_length - static_cast<int>(suffix);
    int moved = caret;
    if (caret >= replaced_to) {
        moved = caret + new_length - old_length;
    } else if (caret > replaced_from) {
        moved = new_length - static_cast<int>(suffix);
    }
    return std::clamp(moved, 0, new_length);
}

}  // namespace settings
