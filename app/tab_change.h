#pragma once
// The page change's work as pure rules: the evaluation page's class text and which of its
// items apply to the CT type, the defaults of empty entry boxes, the ratio test's plan and the
// burden rows of the two ratio-result grids (app/form1_tab_change.cpp carries them out).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app::tab_change {

inline constexpr int kSettingsPage = 0;
inline constexpr int kExcitationPage = 1;
inline constexpr int kPtPage = 5;
inline constexpr int kEvaluationPage = 7;

// The class text of the evaluation page's settings box for a CT type, from the accuracy class
// (Combo3) and the ALF or FS (Combo5): "5P10", "5PR10", "0.2" ...; nothing for a type that
// has no text (the box keeps what it shows).
std::optional<std::string> evaluation_class_text(std::string_view type, std::string_view accuracy,
                                                 std::string_view limit_factor);

// The evaluation items (Label9(0) to (9)): 0 composite error, 1 ALF, 2 Kr, 3 Ts, 4 FS,
// 5 phase, 6 ratio, 7 turns-ratio error, 8 peak error, 9 Ktd*Kssc.
inline constexpr int kEvaluationItems = 10;
using EvaluationItems = std::array<bool, kEvaluationItems>;

struct EvaluationInputs {
    std::string_view type;        // Combo10
    std::string_view accuracy;    // Combo3
    std::string_view standard;    // Combo9
    std::string_view ktd_method;  // Combo2
    std::string_view kssc;        // Combo12
    std::string_view ktd;         // Text68
    std::string_view ts;          // Text69
};

// Which items apply (true: enabled, false: greyed) for the CT type; nothing for a type without
// rules, whose items stay as they are but for 6 to 9, which are always enabled first.
std::optional<EvaluationItems> evaluation_items(const EvaluationInputs& in);

// The ratio test's plan: a metering CT is measured at ten points, at the lower-limit burden as
// well when that differs from the rated burden; every other type at two points.
struct RatioPlan {
    std::int16_t ratio_two_point = 0;
    std::int16_t lower_burden_mode = 0;
    bool operator==(const RatioPlan&) const = default;
};
RatioPlan ratio_plan(std::string_view type, std::string_view rated_va, std::string_view rated_pf,
                     float lower_burden_va, float lower_burden_pf);

// The defaults an empty entry box gets on every page change, in the order they are written.
struct EntryDefault {
    const char* control;
    int index;  // -1 outside a control array
    const char* text;
};
inline constexpr std::array<EntryDefault, 8> kEntryDefaults{{
    {"Combo20", 0, "1"},
    {"Combo20", 1, "1"},
    {"Combo20", 2, "2"},
    {"Combo6", -1, "600"},
    {"Combo5", -1, "10"},
    {"Combo4", -1, "0.8"},
    {"Text30", -1, "25"},
    {"Combo1", -1, "5"},
}};

// The burden rows of both ratio-result grids: row 1 the rated burden and its power factor,
// row 2 the lower-limit burden when it is measured, otherwise blanked.
struct GridCell {
    int row;
    int col;
    std::string text;
    bool operator==(const GridCell&) const = default;
};
std::vector<GridCell> burden_row_cells(std::string_view rated_va, std::string_view power_factor,
                                       std::int16_t lower_burden_mode, float lower_burden_va,
                                       float lower_burden_pf);

}  // namespace app::tab_change
