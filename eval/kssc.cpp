/*
 * Finds the peak exciting current at which the curve's inductance falls to a target set by burden,
 * winding resistance and Ktd, then scales it to Kssc. Input checks come first, then one walk over
 * the points that stops at the first match, bracket or out-of-range end.
 */
#include "eval/kssc.h"

#include <cmath>
#include <cstddef>

#include "eval/curve_search.h"
#include "eval/single.h"
#include "vb/vb.h"

namespace eval {

std::optional<Kssc> ksscjs(const KsscInput& in) {
    if (in.isn == 0 || in.frequency == 0) return std::nullopt;
    const std::optional<int> last_index = last_search_index(in.uin_single);
    if (!last_index) return std::nullopt;
    const int last = *last_index;
    const std::size_t size =
        in.exc_ipeak.size() < in.exc_l.size() ? in.exc_ipeak.size() : in.exc_l.size();
    if (last >= 0 && static_cast<std::size_t>(last) >= size) return std::nullopt;
    try {
        // atan(1) * 80 is 20 pi; Ktd 10 at 50 Hz gives about 0.3183.
        const float c =
            to_single(static_cast<double>(in.ktd) * 100 / (std::atan(1.0) * 80 * in.frequency));
        // With 15 VA, 5 A, power factor 0.8 and 0.4 ohm, the sum is 0.88 ohm, and a factor of
        // 0.3183 makes the target about 0.280 H.
        const float target = to_single(
            (static_cast<double>(in.va) / (static_cast<double>(in.isn) * in.isn) * in.glys +
             in.rct) *
            c);
        const auto l = [&](int i) { return static_cast<double>(in.exc_l[std::size_t(i)]); };
        const auto ip = [&](int i) { return static_cast<double>(in.exc_ipeak[std::size_t(i)]); };

        Kssc out;
        double peak = 0;
        for (int i = 0; i <= last; ++i) {
            if (l(i) == target) {
                peak = ip(i);
                break;
            }
            // The first point has no predecessor, so it can only match exactly.
            if (i == 0) continue;
            if (l(i) > target) {
                if (l(i - 1) < target) {
                    // The strict comparisons keep the divisor from being zero. Inductances 2 then
                    // 4 with currents 3 then 1 give 2 for a target of 3.
                    peak = ip(i) + (ip(i - 1) - ip(i)) * (l(i) - target) / (l(i) - l(i - 1));
                    break;
                }
                if (l(i - 1) > target && i == in.uin_single) {
                    peak = ip(0);
                    out.range = EmfRange::above;
                    break;
                }
            } else if (l(i) < target) {
                if (l(i - 1) > target) {
                    peak =
                        ip(i - 1) - (ip(i - 1) - ip(i)) * (l(i - 1) - target) / (l(i - 1) - l(i));
                    break;
                }
                if (l(i - 1) < target && i == in.uin_single) {
                    peak = ip(last);
                    out.range = EmfRange::below;
                    break;
                }
            }
        }
        // At In = 5 A a peak of 0.7071 A gives a Kssc of 1.
        out.value = to_single(peak * 100 / (static_cast<double>(in.isn) * 14.1421356));
        return out;
    } catch (const vb::RuntimeError&) {
        return std::nullopt;
    }
}

}  // namespace eval
