#pragma once
// A list box: QListWidget with one selected row.

#include <QListWidget>

#include "forms/list_box.h"
#include "gui/control_binding.h"

namespace gui {

class ListBoxBinding : public ControlBinding {
  public:
    ListBoxBinding(FormView& view, forms::ListBox& list, QWidget* parent);

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override { return {forms::Prop::List}; }

  private:
    forms::ListBox& list_;
    QListWidget* widget_;
};

}  // namespace gui
