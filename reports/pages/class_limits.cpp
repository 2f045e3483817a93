/*
 * Maps the class texts chosen by the operator to cell addresses on the data sheet. The chart code
 * asks one function for metering classes, whose limits are curves, and the other for classes with
 * a limit at a single point. Both answer from fixed data and read no sheet; an empty optional
 * means that no limit is drawn.
 */
#include "reports/pages/class_limits.h"

#include <array>

namespace reports {
namespace {

// Classes 3 and 5 have their own X row of two points and null phase rows, so code using the phase
// fields must test them first.
constexpr std::array<ClassLimitRows, 8> kClassRows = {{
    {"1", "c350:g350", "c351:g351", "c352:g352", "c367:g367", "c368:g368"},
    {"0.5", "c350:g350", "c353:g353", "c354:g354", "c369:g369", "c370:g370"},
    {"0.5S", "c350:g350", "c355:g355", "c356:g356", "c371:g371", "c372:g372"},
    {"0.2", "c350:g350", "c357:g357", "c358:g358", "c373:g373", "c374:g374"},
    {"0.2S", "c350:g350", "c359:g359", "c360:g360", "c375:g375", "c376:g376"},
    {"0.1", "c350:g350", "c361:g361", "c362:g362", "c377:g377", "c378:g378"},
    {"3", "c384:d384", "c385:d385", "c386:d386", nullptr, nullptr},
    {"5", "c384:d384", "c387:d387", "c388:d388", nullptr, nullptr},
}};

}  // namespace

// The whole text must match, so "0.2" and "0.2S" find different rows and "0.2s" finds none.
std::optional<ClassLimitRows> class_limit_rows(std::string_view accuracy) {
    for (const ClassLimitRows& r : kClassRows) {
        if (accuracy == r.accuracy) return r;
    }
    return std::nullopt;
}

std::optional<SinglePointLimit> single_point_limit(std::string_view class_box,
                                                   std::string_view accuracy_box) {
    if (class_box == "P" && accuracy_box == "5P")
        return SinglePointLimit{"e408", "f408", "5P", true};
    if (class_box == "P" && accuracy_box == "10P")
        return SinglePointLimit{"e409", nullptr, "10P", false};
    if (class_box == "PR" && accuracy_box == "5P")
        return SinglePointLimit{"e410", "f410", "5P", true};
    if (class_box == "PR" && accuracy_box == "10P")
        return SinglePointLimit{"e411", nullptr, "10P", false};
    // P and PR need a matching accuracy text and are settled above. The TP classes ignore the
    // accuracy text except for "?", so this test must stay ahead of them.
    if (accuracy_box == "?") return std::nullopt;
    if (class_box == "TPX") return SinglePointLimit{"e413", "f413", "TPX", true};
    if (class_box == "TPY") return SinglePointLimit{"e414", "f414", "TPY", true};
    // The phase cell is null although a phase chart is wanted: its limits come from kTpzPhaseUpper
    // and kTpzPhaseLower.
    if (class_box == "TPZ") return SinglePointLimit{"e415", nullptr, "TPZ", true};
    return std::nullopt;
}

}  // namespace reports
