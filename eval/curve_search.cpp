#include "eval/curve_search.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "vb/vb.h"

namespace eval {

namespace {

std::size_t common_size(std::span<const float> a, std::span<const float> b) {
    return a.size() < b.size() ? a.size() : b.size();
}

}  // namespace

std::optional<int> last_search_index(float uin_single) {
    if (!(std::fabs(uin_single) <= 32767.0F)) return std::nullopt;
    return vb::CInt(uin_single);
}

std::int16_t dgminjs(std::span<const float> urms, float uin_single, float umin) {
    const std::optional<int> last = last_search_index(uin_single);
    if (!last) return 0;
    for (int i = 0; i <= *last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= urms.size()) return 0;
        if (urms[at] <= umin) return 1;
    }
    return 0;
}

float bbdymaxjs2(std::span<const float> urms, std::span<const float> ipeak, float uin_single,
                 float imax) {
    const std::optional<int> last = last_search_index(uin_single);
    if (!last) return 0.0F;
    const std::size_t size = common_size(urms, ipeak);
    for (int i = 0; i <= *last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= size) return 0.0F;
        if (ipeak[at] <= imax) return urms[at];
    }
    return 0.0F;
}

float bbdymaxjs(std::span<const float> urms, std::span<const float> ipeak, float uin_single,
                float imax) {
    const std::optional<int> last = last_search_index(uin_single);
    if (!last || *last < 0 || static_cast<std::size_t>(*last) >= common_size(urms, ipeak))
        return 0.0F;
    const float limit = imax == 0 ? 1.5F : imax;
    std::size_t hit = 0;
    for (int i = 0; i <= *last; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (ipeak[at] > limit) hit = at;
    }
    return urms[hit];
}

}  // namespace eval
