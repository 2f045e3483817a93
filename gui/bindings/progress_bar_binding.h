#pragma once
// A progress bar: QProgressBar on a fixed 0..1000 range (the model's range is fractional).

#include <QProgressBar>

#include "forms/progress_bar.h"
#include "gui/control_binding.h"

namespace gui {

class ProgressBarBinding : public ControlBinding {
  public:
    static constexpr int kSteps = 1000;
    ProgressBarBinding(FormView& view, forms::ProgressBar& bar, QWidget* parent);
    bool click_on_release() const override { return true; }
    bool takes_focus() const override { return false; }

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override { return {forms::Prop::Value}; }

  private:
    forms::ProgressBar& bar_;
    QProgressBar* widget_;
};

}  // namespace gui
