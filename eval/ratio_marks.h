#pragma once
// The pass marks of a CT ratio test and its verdict. Metering CTs (type "M") are judged on the
// result grids' texts against the class limits at every shown point of both burden rows;
// protective CTs on the rated-current cells and the turns-ratio error by their type. A mark is
// "√" or "×"; the verdict (1 pass, 2 fail) follows from the marks the type uses.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eval {

inline constexpr const char* kPassMark = "√";
inline constexpr const char* kFailMark = "×";

// A mark to write (true pass), or nothing to leave the mark as it is.
struct RatioMarks {
    std::optional<bool> phase;        // phase displacement
    std::optional<bool> ratio_error;  // ratio error
    std::optional<bool> turns_ratio;  // turns-ratio error
};

// Reads a result grid's cell by its linear number (row x 7 + column).
using CellReader = std::function<std::string(int cell)>;

// Metering classes: every listed cell of rows 1 and 2, read as its leading number, within the
// limit (a value equal to the limit passes; an empty cell reads 0). Classes "3" and "5" have no
// phase limits; an unknown class writes no mark.
RatioMarks metering_marks(std::string_view accuracy, const CellReader& ratio_grid,
                          const CellReader& phase_grid);

// Protective types, from the ratio error and phase displacement at rated current and the
// turns-ratio error (all read from their texts).
RatioMarks protective_marks(std::string_view ct_type, std::string_view accuracy, double ratio_error,
                            double phase, double turns_ratio_error);

// The verdict from the marks' texts as they stand (1 when every mark the type uses reads "√",
// otherwise 2), or nothing when the type and accuracy have no rule.
std::optional<int> ratio_verdict_of(std::string_view ct_type, std::string_view accuracy,
                                    std::string_view phase_mark, std::string_view ratio_mark,
                                    std::string_view turns_mark);

}  // namespace eval
