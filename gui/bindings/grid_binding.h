#pragma once
// A grid of text cells: QTableWidget without its own headers; the fixed rows and columns are
// ordinary cells shaded like headings, kept in view over the scrolled cells (grid_fixed_panes.h);
// sizes come from the model's twips. The program's moves of the current cell leave the grid
// scrolled where it was; the operator's key moves bring the cell into view, and a grid the
// program clears to fill anew opens at its top. The cells' texts are shown when the Qt loop
// next runs its queued calls: once the running event ends, and at every watched pause of a
// running test (where the loop takes in what came). All that changed is shown at once: a table
// cleared and filled anew, cell by cell, in one handler is brought up to date (and painted)
// once, touching only the cells that differ. The grid itself tells a change of its texts once
// until they are read (forms/grid.h): that is the one coalescing of its notices.

#include <QObject>
#include <QTableWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "forms/grid.h"
#include "gui/bindings/grid_fixed_panes.h"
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
    // The texts changed: they are shown when the Qt loop next runs its queued calls.
    void texts_changed();
    // Only texts changed (the cells whose text differs from what is shown are touched: the
    // one cell the model names when the view saw every change before it), or the shape, the
    // colours or the alignment too (every cell looked at).
    enum class CellChange { texts, all };
    void show_cells(CellChange change);
    struct CellLook;
    void show_cell(int row, int col, CellChange change, const CellLook& look);
    void show_sizes();
    void show_current();

    forms::Grid& grid_;
    QTableWidget* table_;
    GridFixedPanes* fixed_panes_;
    // The texts the cells show, row by row, for a grid of shown_rows_ x shown_cols_.
    std::vector<std::string> shown_texts_;
    int shown_rows_ = -1, shown_cols_ = -1;
    // The model's count of text changes that shown_texts_ follows.
    std::uint64_t shown_changes_ = 0;
    // The model's count of clears that the scroll position follows.
    std::uint64_t shown_clears_ = 0;
    // Receives the queued showing of the texts; it goes with the binding (the widget may
    // outlive it, waiting for its deferred deletion), and so does a showing still queued.
    QObject texts_due_;
};

}  // namespace gui
