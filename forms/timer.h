#pragma once
// A timer control: raises Timer every Interval ms while Enabled, Interval > 0 and its form is
// loaded. Ticks come from the runtime's timers and are gated like every event (held while a
// handler runs). Writing Interval restarts the count (even with the same value); switching
// Enabled off and on restarts it too; writing the Enabled value it already has does nothing.
// Without an installed runtime the timer does not run.

#include <memory>
#include <optional>

#include "forms/control.h"
#include "platform/runtime.h"

namespace forms {

class IntervalTimer : public Control {
  public:
    static constexpr const char* kTypeName = "Timer";
    IntervalTimer(Form& form, std::string name, int index = -1);
    ~IntervalTimer() override;
    const char* TypeName() const override { return kTypeName; }

    int Interval() const { return interval_; }
    void set_Interval(int ms);  // 0..65535 (0 = off), else error 380

    Event<> Timer;

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    void on_enabled_changed() override { restart(); }
    void on_form_loaded(bool) override { restart(); }
    bool can_take_focus() const override { return false; }

  private:
    void restart();
    void stop();

    int interval_ = 0;
    std::optional<platform::TimerId> timer_id_;
    unsigned generation_ = 0;  // ticks of an earlier start are ignored
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace forms
