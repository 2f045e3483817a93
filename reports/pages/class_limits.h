#pragma once
// Where the template's data sheet holds the error limits: the class limit rows of the metering
// classes (curves over five or two points) and the single-point limit cells of the protective
// and transient classes.

#include <optional>
#include <string>
#include <string_view>

namespace reports {

struct ClassLimitRows {
    const char* accuracy;
    const char* ratio_x;
    const char* ratio_upper;
    const char* ratio_lower;
    const char* phase_upper;  // null: the class has no phase-displacement chart
    const char* phase_lower;
    std::string upper_name() const { return std::string("+") + accuracy; }
    std::string lower_name() const { return std::string("-") + accuracy; }
};
inline constexpr const char* kPhaseLimitX = "c366:g366";

// The rows of a metering accuracy class ("0.2S"); nullopt for a text of no such class.
std::optional<ClassLimitRows> class_limit_rows(std::string_view accuracy);

// A single-point limit: the data-sheet cell of the ratio-error limit and of the phase limit
// (null: no phase chart; TPZ's phase limits are fixed numbers), and the series names' suffix.
struct SinglePointLimit {
    const char* ratio_cell;
    const char* phase_cell;
    const char* name;  // "5P", "TPX" ...
    bool phase_chart;  // false for "10P"
};
inline constexpr const char* kSinglePointX = "f405";
inline constexpr double kTpzPhaseUpper = 198;
inline constexpr double kTpzPhaseLower = 162;

// By class box and accuracy box; nullopt when no row matches.
std::optional<SinglePointLimit> single_point_limit(std::string_view class_box,
                                                   std::string_view accuracy_box);

}  // namespace reports
