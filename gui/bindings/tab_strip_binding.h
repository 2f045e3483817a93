#pragma once
// A tab strip with pages: a QTabBar along the top and one page widget per tab covering the
// whole control (the model places page controls from the control's corner); only the page of
// the shown tab is visible.

#include <QTabBar>
#include <vector>

#include "forms/tab_strip.h"
#include "gui/control_binding.h"

namespace gui {

class TabStripBinding : public ControlBinding {
  public:
    TabStripBinding(FormView& view, forms::TabStrip& strip, QWidget* parent);
    QWidget* child_host(int page) override;
    QTabBar* bar() const { return bar_; }

  protected:
    void show_specific(forms::Prop p) override;
    void show_geometry() override;
    std::vector<forms::Prop> specific_props() const override { return {forms::Prop::Tabs}; }

  private:
    void show_tabs();
    void show_current();
    void layout_pages();

    forms::TabStrip& strip_;
    QTabBar* bar_;
    std::vector<QWidget*> pages_;
};

}  // namespace gui
