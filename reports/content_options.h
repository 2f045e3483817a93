#pragma once
// The rules of the report-content options: which boxes form the content set of a model, and
// what the select-all box shows for a set of ticks.

#include <cstdint>
#include <initializer_list>

namespace reports {

// The model without the fast-ratio test: its content set leaves the fast-ratio box out.
inline constexpr std::int16_t kModelWithoutFastRatio = 6;

inline bool content_set_has_fast_ratio(std::int16_t yjbm) {
    return yjbm != kModelWithoutFastRatio;
}

enum class SetState { AllTicked, NoneTicked, Mixed };

// Box values of a content set: all 1, all 0, or anything else.
inline SetState set_state(std::initializer_list<int> values) {
    bool all = true;
    bool none = true;
    for (const int v : values) {
        all = all && v == 1;
        none = none && v == 0;
    }
    return all ? SetState::AllTicked : none ? SetState::NoneTicked : SetState::Mixed;
}

inline constexpr const char* kSelectAllCaption = "全选";
inline constexpr const char* kClearAllCaption = "全清";

}  // namespace reports
