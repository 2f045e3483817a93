#pragma once
// The error limits of the metering accuracy classes (IEC 60044-1), the one table that both the
// class guess and the pass marks of a stated class read. A class's limits run from the highest
// test point down: 120 %, 100 %, 20 %, 5 % and, for the S classes, 1 % of rated current.
// Classes 3 and 5 limit the ratio error alone.

#include <array>
#include <span>
#include <string_view>

namespace eval {

struct ClassLimits {
    std::string_view accuracy;      // as the class box shows it
    std::span<const double> ratio;  // ratio error, percent
    std::span<const double> phase;  // phase displacement, minutes of arc
    int list_index;                 // the class's index in the class box
};

namespace class_limits {

inline constexpr double ratio_01[] = {0.1, 0.1, 0.2, 0.4};
inline constexpr double ratio_02[] = {0.2, 0.2, 0.35, 0.75};
inline constexpr double ratio_02s[] = {0.2, 0.2, 0.2, 0.35, 0.75};
inline constexpr double ratio_05[] = {0.5, 0.5, 0.75, 1.5};
inline constexpr double ratio_05s[] = {0.5, 0.5, 0.5, 0.75, 1.5};
inline constexpr double ratio_1[] = {1, 1, 1.5, 3};
inline constexpr double phase_01[] = {5, 5, 8, 15};
inline constexpr double phase_02[] = {10, 10, 15, 30};
inline constexpr double phase_02s[] = {10, 10, 10, 15, 30};
inline constexpr double phase_05[] = {30, 30, 45, 90};
inline constexpr double phase_05s[] = {30, 30, 30, 45, 90};
inline constexpr double phase_1[] = {60, 60, 90, 180};

}  // namespace class_limits

// In the order the class guess tries them: the most accurate first, an S class before its
// plain class.
inline constexpr std::array<ClassLimits, 6> kMeteringClasses = {{
    {"0.1", class_limits::ratio_01, class_limits::phase_01, 1},
    {"0.2S", class_limits::ratio_02s, class_limits::phase_02s, 5},
    {"0.2", class_limits::ratio_02, class_limits::phase_02, 2},
    {"0.5S", class_limits::ratio_05s, class_limits::phase_05s, 6},
    {"0.5", class_limits::ratio_05, class_limits::phase_05, 3},
    {"1", class_limits::ratio_1, class_limits::phase_1, 4},
}};

// Classes 3 and 5: one ratio-error limit, percent.
struct RatioOnlyClass {
    std::string_view accuracy;
    double ratio;
    int list_index;
};
inline constexpr std::array<RatioOnlyClass, 2> kRatioOnlyClasses = {{{"3", 3.0, 7}, {"5", 5.0, 8}}};

}  // namespace eval
