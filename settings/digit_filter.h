#pragma once
// The digit filters of the numeric entry boxes: one scan, parameterised per box.
//
// A filter runs at the start of its box's change handler on the box's text without leading and
// trailing blanks (s). It never returns a cleaned text: it sets the box's text through
// `set_text`, possibly several times, and each setting runs the box's change handler again,
// nested, on the new text; the outer run then goes on with its own s, so the text that stays
// is the one set last. Positions count characters from 1.

#include <functional>
#include <string>
#include <string_view>

namespace settings {

// How a "." is treated while scanning.
enum class DotRule {
    pass,             // "." passes
    not_allowed,      // "." is a rejected character
    cut_after_third,  // "." at position 4 or later: cut before it, scan goes on
    second_empties,   // every "." after the first empties the box, scan goes on
};

// How a "-" is treated while scanning.
enum class MinusRule {
    not_allowed,  // "-" is a rejected character
    first_only,   // "-" at position 1 passes; later: cut before it, scan goes on
    anywhere,     // "-" passes the scan (the checks after it judge it)
};

struct DigitFilterRule {
    // 0: no limit. Longer: the last character is cut, and the nested run on the shorter text
    // cuts again until the text fits.
    int max_length = 0;
    DotRule dot = DotRule::not_allowed;
    MinusRule minus = MinusRule::not_allowed;
    bool question_mark = false;           // "?" passes
    bool many_minus_empty_first = false;  // two or more "-" empty the box before anything else
    // Checks after a complete scan (a rejected character skips them), in this order:
    bool leading_dot_empties = false;
    bool lone_dot_becomes_zero = false;  // with leading_dot_empties: "." alone becomes "0."
    bool late_minus_empties = false;     // a "-" at positions 2 to 6 empties
    bool many_dots_empty = false;
    bool many_minus_empty = false;
    bool above_one_becomes_one = false;  // a text that reads more than 1 becomes "1"
};

using SetText = std::function<void(const std::string&)>;

// Runs the filter of `rule` over `text` (the box's current text), setting the box's text
// through `set_text` as the scan decides. A text more than one character beyond the limit (never
// typed, only pasted or set by code) gets only the last of those settings, which leaves the same
// text without nesting as deep as the text is long.
void run_digit_filter(const DigitFilterRule& rule, std::string_view text, const SetText& set_text);

// Where the caret goes when a filter has replaced `before` (caret at `caret`, in characters) by
// `after`: a caret before the replaced part stays, one behind it moves with the text that
// follows, and one inside it goes to the end of what replaced it. So the caret stays where a
// removed character was: typing "1a00" leaves "100", not "001".
int caret_after_filter(std::string_view before, std::string_view after, int caret);

// The boxes' rules.
namespace filters {
// CT temperature: at most 5 characters, "." anywhere, "-" first only.
inline constexpr DigitFilterRule ct_temperature{.max_length = 5,
                                                .dot = DotRule::pass,
                                                .minus = MinusRule::first_only,
                                                .many_minus_empty_first = true,
                                                .leading_dot_empties = true,
                                                .many_dots_empty = true};
// Duty-cycle times t', t'', t'al, t''al, tfr (typing stops at 6 characters).
inline constexpr DigitFilterRule duty_time{.dot = DotRule::second_empties};
// Rated Ktd and Ts.
inline constexpr DigitFilterRule transient_factor{.max_length = 7, .dot = DotRule::second_empties};
// Burden power factor.
inline constexpr DigitFilterRule power_factor{.max_length = 4,
                                              .dot = DotRule::cut_after_third,
                                              .question_mark = true,
                                              .leading_dot_empties = true,
                                              .lone_dot_becomes_zero = true,
                                              .many_dots_empty = true,
                                              .above_one_becomes_one = true};
// ALF or FS.
inline constexpr DigitFilterRule limit_factor{
    .max_length = 5, .dot = DotRule::pass, .question_mark = true};
// Rated primary current.
inline constexpr DigitFilterRule primary_current{.max_length = 6,
                                                 .dot = DotRule::pass,
                                                 .question_mark = true,
                                                 .leading_dot_empties = true,
                                                 .many_dots_empty = true};
// Winding and terminal numbers.
inline constexpr DigitFilterRule winding_number{.max_length = 2};
// Rated burden and lower-limit burden in VA.
inline constexpr DigitFilterRule burden_va{.max_length = 5,
                                           .dot = DotRule::cut_after_third,
                                           .question_mark = true,
                                           .leading_dot_empties = true,
                                           .many_dots_empty = true};
// Power factor of the lower-limit burden.
inline constexpr DigitFilterRule lower_burden_pf{.max_length = 4,
                                                 .dot = DotRule::cut_after_third,
                                                 .question_mark = true,
                                                 .leading_dot_empties = true,
                                                 .many_dots_empty = true,
                                                 .above_one_becomes_one = true};
// Tp and Kssc.
inline constexpr DigitFilterRule time_constant{.max_length = 7, .dot = DotRule::second_empties};
// Temperature the winding resistance is converted to.
inline constexpr DigitFilterRule conversion_temperature{.max_length = 6,
                                                        .dot = DotRule::pass,
                                                        .minus = MinusRule::anywhere,
                                                        .leading_dot_empties = true,
                                                        .late_minus_empties = true,
                                                        .many_dots_empty = true,
                                                        .many_minus_empty = true};
}  // namespace filters

}  // namespace settings
