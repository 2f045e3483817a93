// The digit-filter family: one scan with a rule per box, run as the boxes run it, each text it
// sets raising the box's change handler again (nested) on the new text.

#include "settings/digit_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "vb/convert.h"

namespace {

using settings::DigitFilterRule;
namespace filters = settings::filters;

// An entry box whose change handler is the filter: a text that differs raises the handler
// again, nested, before the setting returns.
struct FilteredBox {
    explicit FilteredBox(const DigitFilterRule& r) : rule(r) {}

    std::string enter(const std::string& typed) {
        set(typed);
        return text;
    }
    void set(const std::string& t) {
        if (t == text) return;
        text = t;
        writes.push_back(t);
        ++runs;
        ASSERT_LT(runs, 100) << "the filter keeps rewriting its box";
        settings::run_digit_filter(rule, text, [this](const std::string& next) { set(next); });
    }

    DigitFilterRule rule;
    std::string text;
    std::vector<std::string> writes;
    int runs = 0;
};

struct Case {
    const char* box;
    DigitFilterRule rule;
    const char* typed;
    const char* expected;
};

// Readable test names and failure messages: the box and what was typed.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.box << " typed " << c.typed;
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.box; *p != '\0'; ++p) {
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    }
    return name + "_" + std::to_string(info.index);
}

class DigitFilterCases : public ::testing::TestWithParam<Case> {};

TEST_P(DigitFilterCases, LeavesWhatTheBoxAccepts) {
    const Case& c = GetParam();
    FilteredBox box(c.rule);
    EXPECT_EQ(box.enter(c.typed), c.expected) << c.box << " typed \"" << c.typed << "\"";
}

const Case kCases[] = {
    // CT temperature: digits, ".", "-" first only, at most 5 characters.
    {"Text30", filters::ct_temperature, "1a23", "1"},
    {"Text30", filters::ct_temperature, "-5", "-5"},
    {"Text30", filters::ct_temperature, "5-", "5"},
    {"Text30", filters::ct_temperature, "12-3", "12"},
    {"Text30", filters::ct_temperature, "--5", ""},
    {"Text30", filters::ct_temperature, "-1-2", ""},
    {"Text30", filters::ct_temperature, "25.5.1", ""},
    {"Text30", filters::ct_temperature, ".5", ""},
    {"Text30", filters::ct_temperature, "123456", "12345"},
    {"Text30", filters::ct_temperature, "25.5", "25.5"},
    {"Text30", filters::ct_temperature, "a", ""},
    {"Text30", filters::ct_temperature, "2度", "2"},
    // Duty-cycle times: a second "." empties the box, no length rule of their own.
    {"Text19", filters::duty_time, "1.2.", ""},
    {"Text19", filters::duty_time, "12.5", "12.5"},
    {"Text19", filters::duty_time, "1a", "1"},
    {"Text61", filters::duty_time, "1234567", "1234567"},
    // Rated Ktd and Ts: at most 7 characters.
    {"Text69", filters::transient_factor, "12345678", "1234567"},
    {"Text68", filters::transient_factor, "1.2.3", ""},
    {"Text68", filters::transient_factor, "0.5", "0.5"},
    // Power factor.
    {"Combo4", filters::power_factor, ".", "0."},
    {"Combo4", filters::power_factor, "1.5", "1"},
    {"Combo4", filters::power_factor, "0.855", "0.85"},
    {"Combo4", filters::power_factor, "0.8", "0.8"},
    {"Combo4", filters::power_factor, "1.0", "1.0"},
    {"Combo4", filters::power_factor, "?", "?"},
    {"Combo4", filters::power_factor, ".5", ""},
    // The outer run goes on after its nested cut and finds two points in its own text.
    {"Combo4", filters::power_factor, "0.8.", ""},
    {"Combo4", filters::power_factor, "123.4", "1"},
    // ALF or FS.
    {"Combo5", filters::limit_factor, "123456", "12345"},
    {"Combo5", filters::limit_factor, "2a", "2"},
    {"Combo5", filters::limit_factor, "?", "?"},
    // Rated primary current.
    {"Combo6", filters::primary_current, "1234567", "123456"},
    {"Combo6", filters::primary_current, ".5", ""},
    {"Combo6", filters::primary_current, "1.2.3", ""},
    {"Combo6", filters::primary_current, "6a00", "6"},
    {"Combo6", filters::primary_current, "?", "?"},
    // Winding and terminal numbers.
    {"Combo20", filters::winding_number, "1a", "1"},
    {"Combo20", filters::winding_number, "123", "12"},
    {"Combo20", filters::winding_number, "10", "10"},
    {"Combo20", filters::winding_number, "1.", "1"},
    {"Combo20", filters::winding_number, "?", ""},
    // Burden VA: a "." after position 3 is cut.
    {"Combo1", filters::burden_va, "123.4", "123"},
    {"Combo1", filters::burden_va, "1.2.3", ""},
    {"Combo1", filters::burden_va, ".5", ""},
    {"Combo1", filters::burden_va, "12a", "12"},
    {"Combo1", filters::burden_va, "123456", "12345"},
    {"Combo1", filters::burden_va, "7.5", "7.5"},
    {"Combo14(0)", filters::burden_va, "3.755", "3.755"},
    {"Combo14(0)", filters::burden_va, "2.5?", "2.5?"},
    {"Combo14(0)", filters::burden_va, "1234.5", "1234"},
    {"Combo14(1)", filters::lower_burden_pf, "1.5", "1"},
    {"Combo14(1)", filters::lower_burden_pf, "0.8", "0.8"},
    // Tp and Kssc.
    {"Combo11", filters::time_constant, "12345678", "1234567"},
    {"Combo12", filters::time_constant, "1.2.3", ""},
    // Conversion temperature: "-" only in front.
    {"Combo13", filters::conversion_temperature, "-5", "-5"},
    {"Combo13", filters::conversion_temperature, "5-", ""},
    {"Combo13", filters::conversion_temperature, "--5", ""},
    {"Combo13", filters::conversion_temperature, "1234567", "123456"},
    {"Combo13", filters::conversion_temperature, "-10.5", "-10.5"},
    {"Combo13", filters::conversion_temperature, ".5", ""},
    // Texts more than one character too long (set by code, as a stored value is): what stays
    // is what the cuts one character at a time would leave, including the outer runs' own
    // later cuts and checks on their whole text.
    {"Combo4", filters::power_factor, "0.812.", ""},
    {"Combo4", filters::power_factor, "0.8123", "0.81"},
    {"Combo6", filters::primary_current, "12.34567.", ""},
    {"Combo6", filters::primary_current, "12345678", "123456"},
    {"Combo6", filters::primary_current, "1234567a8", "123456"},
    {"Text30", filters::ct_temperature, "25.5.1x", ""},
    {"Text30", filters::ct_temperature, "1234567-", "12345"},
    {"Combo1", filters::burden_va, "10.5...", ""},
    {"Combo13", filters::conversion_temperature, "1234.67.", ""},
    {"Combo13", filters::conversion_temperature, "12345678-", "123456"},
    {"Text68", filters::transient_factor, "1.2.345678", ""},
};

INSTANTIATE_TEST_SUITE_P(Boxes, DigitFilterCases, ::testing::ValuesIn(kCases), case_name);

TEST(DigitFilter, ReentersThroughTheChangeHandlerAndTheLastWriteWins) {
    // One character too many (as typing makes it): the outer run cuts it, the nested run on
    // the shorter text finds nothing more to do.
    FilteredBox tp(filters::time_constant);
    EXPECT_EQ(tp.enter("12345678"), "1234567");
    EXPECT_EQ(tp.writes, (std::vector<std::string>{"12345678", "1234567"}));
    EXPECT_EQ(tp.runs, 2);

    // A rejected character: the nested run filters the cut text, the outer run ends its scan.
    FilteredBox temperature(filters::ct_temperature);
    EXPECT_EQ(temperature.enter("1a23"), "1");
    EXPECT_EQ(temperature.writes, (std::vector<std::string>{"1a23", "1"}));

    // The outer run goes on with its own text after the nested runs: "123.4" in the power
    // factor box is cut to "123." (length), then to "123" (late point), then to "1" (above 1),
    // and the outer run's own checks set "1" again, which changes nothing.
    FilteredBox pf(filters::power_factor);
    EXPECT_EQ(pf.enter("123.4"), "1");
    EXPECT_EQ(pf.writes.back(), "1");
    EXPECT_GT(pf.runs, 3);
}

TEST(DigitFilter, AnyBytesEndWithoutFault) {
    // Invalid UTF-8 and control bytes are characters like any other: rejected, never split.
    FilteredBox box(filters::primary_current);
    EXPECT_EQ(box.enter(std::string("12\xff\xfe") + '\0' + "3"), "12");
    EXPECT_EQ(box.enter("\x80\x80"), "");
    // A text far beyond the limit (pasted) is cut to the limit in one step, not one
    // character per nested run.
    FilteredBox pasted(filters::burden_va);
    EXPECT_EQ(pasted.enter(std::string(100000, '.')), "");
    EXPECT_EQ(pasted.enter(std::string(100000, '9')), "99999");
    EXPECT_LT(pasted.runs, 20);
}

// The filter as described, taken literally: a text longer than the limit loses its last
// character (the nested run cuts again), and the scan and its checks go on over the whole text,
// every assignment raising the handler again. ASCII texts only.
void described_filter(const DigitFilterRule& rule, const std::string& text,
                      const std::function<void(const std::string&)>& set) {
    const auto first = text.find_first_not_of(' ');
    const std::string s = first == std::string::npos
                              ? ""
                              : text.substr(first, text.find_last_not_of(' ') - first + 1);
    const int n = static_cast<int>(s.size());
    auto count = [&](char c) { return static_cast<int>(std::count(s.begin(), s.end(), c)); };
    auto head = [&](int k) { return s.substr(0, static_cast<std::size_t>(k)); };

    if (rule.many_minus_empty_first && count('-') >= 2) return set("");
    if (rule.max_length > 0 && n > rule.max_length) set(head(n - 1));
    int dots = 0;
    for (int i = 1; i <= n; ++i) {
        const char c = s[static_cast<std::size_t>(i - 1)];
        if (c >= '0' && c <= '9') continue;
        if (c == '.' && rule.dot != settings::DotRule::not_allowed) {
            if (rule.dot == settings::DotRule::cut_after_third && i > 3) set(head(i - 1));
            if (rule.dot == settings::DotRule::second_empties && ++dots > 1) set("");
            continue;
        }
        if (c == '?' && rule.question_mark) continue;
        if (c == '-' && rule.minus == settings::MinusRule::anywhere) continue;
        if (c == '-' && rule.minus == settings::MinusRule::first_only) {
            if (i > 1) set(head(i - 1));
            continue;
        }
        return set(i == 1 ? "" : head(i - 1));
    }
    if (rule.leading_dot_empties && n > 0 && s[0] == '.') {
        set(rule.lone_dot_becomes_zero && n == 1 ? "0." : "");
    }
    if (rule.late_minus_empties && n > 1 && s.substr(1, 5).find('-') != std::string::npos) set("");
    if (rule.many_dots_empty && count('.') > 1) set("");
    if (rule.many_minus_empty && count('-') > 1) set("");
    if (rule.above_one_becomes_one && vb::Val(s) > 1) set("1");
}

struct DescribedBox {
    std::string enter(const std::string& t) {
        if (t == text) return text;
        text = t;
        described_filter(rule, text, [this](const std::string& next) { enter(next); });
        return text;
    }
    DigitFilterRule rule;
    std::string text;
};

TEST(DigitFilter, LongTextsEndAsTheCutsOneCharacterAtATimeWouldLeaveThem) {
    const struct {
        const char* box;
        DigitFilterRule rule;
    } boxes[] = {
        {"Text30", filters::ct_temperature},  {"Text68", filters::transient_factor},
        {"Combo4", filters::power_factor},    {"Combo5", filters::limit_factor},
        {"Combo6", filters::primary_current}, {"Combo20", filters::winding_number},
        {"Combo1", filters::burden_va},       {"Combo14(1)", filters::lower_burden_pf},
        {"Combo11", filters::time_constant},  {"Combo13", filters::conversion_temperature}};
    const char alphabet[] = {'1', '2', '0', '.', '.', '?', '-', 'x'};
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (const auto& b : boxes) {
        for (int sample = 0; sample < 400; ++sample) {
            const int length = b.rule.max_length + 2 + static_cast<int>(next() % 3);
            std::string typed;
            for (int i = 0; i < length; ++i) typed += alphabet[next() % sizeof alphabet];
            DescribedBox described{b.rule, ""};
            FilteredBox box(b.rule);
            ASSERT_EQ(box.enter(typed), described.enter(typed))
                << b.box << " set to \"" << typed << "\"";
        }
    }
}

TEST(DigitFilter, LeavesBlanksAroundAnAcceptedText) {
    // The scan looks at the text without its blanks and sets nothing when that is fine.
    FilteredBox box(filters::winding_number);
    EXPECT_EQ(box.enter(" 12 "), " 12 ");
}

TEST(DigitFilter, TheCaretStaysWhereTheRemovedCharacterWas) {
    struct CaretCase {
        const char* before;
        int caret;
        const char* after;
        int expected;
    };
    const CaretCase cases[] = {
        {"1a", 2, "1", 1},    // a letter typed at the end
        {"1a00", 2, "1", 1},  // typed in the middle: the cut keeps what stood before it
        {"2x", 2, "2", 1},    {"123456", 6, "12345", 5},  // beyond the length
        {".", 1, "0.", 2},                                // the lone point becomes "0.": behind it
        {"1.5", 3, "1", 1},                               // above 1 becomes 1
        {"12.5.1", 6, "", 0},                             // emptied
        {"5-", 2, "", 0},     {"15a0", 1, "15", 1},       // a caret before the replaced part stays
        {"6°0", 2, "6", 1},                               // characters, not bytes
    };
    for (const CaretCase& c : cases) {
        EXPECT_EQ(settings::caret_after_filter(c.before, c.after, c.caret), c.expected)
            << c.before << " -> " << c.after;
    }
}

}  // namespace
