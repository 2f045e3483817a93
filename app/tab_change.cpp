#include "app/tab_change.h"

#include "vb/convert.h"
#include "vb/format.h"

namespace app::tab_change {

namespace {

constexpr int kGridCols = 7;
constexpr const char* kBlankCell = "    ";

bool nonzero(std::string_view text) {
    return vb::Val(text) != 0;
}

}  // namespace

std::optional<std::string> evaluation_class_text(std::string_view type, std::string_view accuracy,
                                                 std::string_view limit_factor) {
    if (type == "M") return std::string(accuracy);
    if (type == "P") return std::string(accuracy) + std::string(limit_factor);
    if (type == "PR") return std::string(accuracy) + "R" + std::string(limit_factor);
    for (std::string_view own : {"?", "TPS", "TPZ", "TPY", "TPX", "PXR", "PX"}) {
        if (type == own) return std::string(type);
    }
    return std::nullopt;
}

std::optional<EvaluationItems> evaluation_items(const EvaluationInputs& in) {
    enum { kEc, kAlf, kKr, kTs, kFs, kPhase, kRatio, kTurns, kPeak, kKtdKssc };
    const std::string_view t = in.type;
    const bool ts_entered = nonzero(in.ts);
    const bool ktd_kssc = (in.ktd_method == "按Ktd" || in.standard == "60044-6") &&
                          nonzero(in.kssc) && nonzero(in.ktd);
    const bool tenp = in.accuracy == "10P";
    EvaluationItems on{};
    if (t == "M") {
        on[kFs] = true;
        on[kPhase] = !(in.accuracy == "5" || in.accuracy == "3");
        on[kRatio] = true;
    } else if (t == "P" || t == "PR") {
        on[kEc] = on[kAlf] = true;
        on[kPhase] = !tenp;
        on[kRatio] = true;
        if (t == "PR") {
            on[kKr] = true;
            on[kTs] = ts_entered;
        }
    } else if (t == "PX" || t == "TPS") {
        on[kTurns] = true;
    } else if (t == "PXR") {
        on[kKr] = on[kTurns] = true;
    } else if (t == "TPX" || t == "TPY") {
        on[kPhase] = on[kRatio] = on[kPeak] = true;
        on[kKtdKssc] = ktd_kssc;
        if (t == "TPY") {
            on[kKr] = true;
            on[kTs] = ts_entered;
        }
    } else if (t == "TPZ") {
        on[kTs] = ts_entered && in.standard == "60044-6";
        on[kPhase] = on[kRatio] = true;
        on[kKtdKssc] = ktd_kssc;
    } else {
        return std::nullopt;
    }
    return on;
}

RatioPlan ratio_plan(std::string_view type, std::string_view rated_va, std::string_view rated_pf,
                     float lower_burden_va, float lower_burden_pf) {
    if (type != "M") return {1, 0};
    if (rated_pf == "?" || rated_va == "?") return {0, 0};
    const bool differs = static_cast<float>(vb::Val(rated_va)) != lower_burden_va ||
                         static_cast<float>(vb::Val(rated_pf)) != lower_burden_pf;
    return {0, static_cast<std::int16_t>(differs ? 1 : 0)};
}

std::vector<GridCell> burden_row_cells(std::string_view rated_va, std::string_view power_factor,
                                       std::int16_t lower_burden_mode, float lower_burden_va,
                                       float lower_burden_pf) {
    std::vector<GridCell> cells = {{1, 0, vb::Format(rated_va, "#0.00")},
                                   {1, 1, vb::Format(power_factor, "#0.0")}};
    if (lower_burden_mode == 1) {
        cells.push_back({2, 0, vb::Format(static_cast<double>(lower_burden_va), "#0.00")});
        cells.push_back({2, 1, vb::Format(static_cast<double>(lower_burden_pf), "#0.0")});
    } else {
        for (int col = 0; col < kGridCols; ++col) cells.push_back({2, col, kBlankCell});
    }
    return cells;
}

}  // namespace app::tab_change
