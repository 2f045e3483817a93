#pragma once
// Marks of the excitation side of a CT ("√" within the limit, "×" outside it, "n/a" no value,
// "" not judged) and the excitation verdict formed from the marks of the class. The overall
// result is eval/ct_verdict.h's.
//
// Measured and rated values are the leading numbers of their boxes' texts; a measured text
// beginning with ">" or "<" lies above or below the measured range, the number after the sign
// being the bound.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eval {

inline constexpr std::string_view kPass = "√";
inline constexpr std::string_view kFail = "×";
inline constexpr std::string_view kNoValue = "n/a";

// The elements of the mark boxes (TextBox73): the excitation side's marks, which the
// evaluation run sets; the ratio side's (5 phase displacement, 6 ratio error, 7 turns-ratio
// error), which the ratio evaluation sets; and the overall result.
inline constexpr std::array<int, 7> kExcitationMarkElements = {0, 1, 2, 3, 4, 8, 9};
inline constexpr std::array<int, 3> kRatioMarkElements = {5, 6, 7};
inline constexpr int kOverallResultElement = 11;

struct MarkInput {
    std::string_view ct_class{};  // Combo10
    std::string_view standard{};  // Combo9
    std::string_view method{};    // Combo2 ("按Ktd": Ktd taken from its rating)
    // Measured values (result boxes).
    std::string_view composite_error{};  // Text3
    std::string_view alf{};              // Text67
    std::string_view kr{};               // Text4 (percent)
    std::string_view ts{};               // Text18 (s)
    std::string_view fs{};               // Text15
    std::string_view peak_error{};       // Text22 (percent)
    std::string_view ktd{};              // Text7
    std::string_view kssc{};             // Text56
    // Ratings.
    std::string_view accuracy{};    // Combo3 ("5P": class number 5)
    std::string_view limit{};       // Combo5: rated ALF or FS
    std::string_view rated_ts{};    // Text69 (ms)
    std::string_view rated_ktd{};   // Text68
    std::string_view rated_kssc{};  // Combo12
};

// Marks by element of the mark boxes: 0 composite error, 1 ALF, 2 Kr, 3 Ts, 4 FS, 8 peak
// instantaneous error, 9 Ktd x Kssc.
struct ExcitationMarks {
    std::string composite_error, alf, kr, ts, fs, peak_error, ktd_kssc;
    // The excitation verdict the class's rule gives (1 pass, 2 fail, 0 none of the
    // combinations it decides); nothing when the class has no rule ("PX", "TPS", any other
    // text): the curve is then no part of the CT's verdict.
    std::optional<std::int16_t> verdict;
};

ExcitationMarks excitation_marks(const MarkInput& in);

// Whether the class (as Combo10 shows it) has a rule for the excitation verdict.
bool has_excitation_rule(std::string_view ct_class);

}  // namespace eval
