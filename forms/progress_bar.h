#pragma once
// A progress bar: Value within Min..Max (error 380 outside; Min must stay below Max).

#include "forms/control.h"

namespace forms {

class ProgressBar : public Control {
  public:
    static constexpr const char* kTypeName = "ProgressBar";
    ProgressBar(Form& form, std::string name, int index = -1)
        : Control(form, std::move(name), index) {}
    const char* TypeName() const override { return kTypeName; }

    double Min() const { return min_; }
    void set_Min(double v);
    double Max() const { return max_; }
    void set_Max(double v);
    double Value() const { return value_; }
    void set_Value(double v);

    LoadResult load_property(const LayoutProperty& p) override;

  protected:
    bool can_take_focus() const override { return false; }

  private:
    double min_ = 0, max_ = 100, value_ = 0;
};

}  // namespace forms
