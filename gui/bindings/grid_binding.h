#pragma once
// A grid of text cells: QTableWidget without its own headers; the fixed rows and columns are
// ordinary cells shaded like headings, sizes come from the model's twips.

#include <QTableWidget>

#include "forms/grid.h"
#include "gui/control_binding.h"

namespace gui {

class GridBinding : public ControlBinding {
  public:
    GridBinding(FormView& view, forms::Grid& grid, QWidget* parent);
    bool takes_focus() const override { return true; }

  protected:
    void show_specific(forms::Prop p) override;
    std::vector<forms::Prop> specific_props() const override {
        return {forms::Prop::GridShape, forms::Prop::BackColor};
    }

  private:
    void show_shape();
    void show_cells();
    void show_sizes();
    void show_current();

    forms::Grid& grid_;
    QTableWidget* table_;
};

}  // namespace gui
