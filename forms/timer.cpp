#include "forms/timer.h"

#include "forms/errors.h"
#include "forms/form.h"

namespace forms {

IntervalTimer::IntervalTimer(Form& form, std::string name, int index)
    : Control(form, std::move(name), index) {}

IntervalTimer::~IntervalTimer() {
    stop();
}

void IntervalTimer::set_Interval(int ms) {
    if (ms < 0 || ms > 65535) vb::raise(err::kInvalidPropertyValue);
    assign(interval_, ms, Prop::Interval);
    restart();
}

void IntervalTimer::stop() {
    ++generation_;
    if (timer_id_ && platform::has_runtime()) platform::runtime().stop_timer(*timer_id_);
    timer_id_.reset();
}

void IntervalTimer::restart() {
    stop();
    if (!Enabled() || interval_ <= 0 || !Parent().Loaded() || !platform::has_runtime()) return;
    const unsigned generation = generation_;
    std::weak_ptr<int> alive = alive_;
    timer_id_ = platform::runtime().start_timer(interval_, [this, alive, generation] {
        if (alive.expired() || generation != generation_) return;
        Timer();
    });
}

LoadResult IntervalTimer::load_property(const LayoutProperty& p) {
    if (auto r = load_whole(p, "Interval", interval_, Prop::Interval, 0, 65535)) {
        if (*r == LoadResult::Applied) restart();
        return *r;
    }
    const LoadResult r = Control::load_property(p);
    if (r == LoadResult::Applied && p.key == "Enabled") restart();
    return r;
}

}  // namespace forms
