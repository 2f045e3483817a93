#include "forms/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "forms/errors.h"

namespace forms {

void ProgressBar::set_Min(double v) {
    if (!std::isfinite(v) || v >= max_) vb::raise(err::kInvalidPropertyValue);
    if (assign(min_, v, Prop::Range)) assign(value_, std::max(value_, min_), Prop::Value);
}

void ProgressBar::set_Max(double v) {
    if (!std::isfinite(v) || v <= min_) vb::raise(err::kInvalidPropertyValue);
    if (assign(max_, v, Prop::Range)) assign(value_, std::min(value_, max_), Prop::Value);
}

void ProgressBar::set_Value(double v) {
    if (!(v >= min_ && v <= max_)) vb::raise(err::kInvalidPropertyValue);
    assign(value_, v, Prop::Value);
}

LoadResult ProgressBar::load_property(const LayoutProperty& p) {
    double d = 0;
    if (p.index == -1 && (p.key == "Min" || p.key == "Max" || p.key == "Value")) {
        if (!p.number(d)) return LoadResult::BadValue;
        const double lo = p.key == "Min" ? d : min_;
        const double hi = p.key == "Max" ? d : max_;
        const double val = p.key == "Value" ? d : std::clamp(value_, std::min(lo, hi), hi);
        if (!(lo < hi) || val < lo || val > hi) return LoadResult::BadValue;
        assign(min_, lo, Prop::Range);
        assign(max_, hi, Prop::Range);
        assign(value_, val, Prop::Value);
        return LoadResult::Applied;
    }
    return Control::load_property(p);
}

}  // namespace forms
