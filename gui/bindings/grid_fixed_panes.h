#pragma once
// The fixed rows and columns of a grid kept in view while its cells scroll: three views of the
// table's own cells laid over it, the fixed rows along the top (scrolled sideways with the
// table), the fixed columns down the left (scrolled up and down with it) and the corner where
// they meet, which never scrolls. They paint with the table's own cell painter, so a fixed cell
// looks the same scrolled or not. They scroll as the table does (in its scroll mode, whenever
// that changes), and a click on a fixed cell gives the table the focus as a click on any other
// cell does.

#include <QObject>
#include <functional>

class QModelIndex;
class QTableView;
class QTableWidget;
class QWidget;

namespace gui {

class GridFixedPanes : public QObject {
  public:
    // `clicked(row, col)`: the operator clicked the fixed cell (row, col).
    GridFixedPanes(QTableWidget& table, std::function<void(int, int)> clicked);

    // Shows `fixed_rows` and `fixed_cols` at the table's current sizes: after every change of
    // its shape or of a row height or column width.
    void show(int fixed_rows, int fixed_cols);
    // Scrolls the table so that `cell` shows whole, below the fixed rows and right of the fixed
    // columns (as far as the table can scroll).
    void bring_into_view(const QModelIndex& cell);
    // Scrolls the table back to its top left corner.
    void scroll_to_top();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTableView* make_pane();
    void copy_sizes(QTableView& pane) const;
    void place();
    void follow_scroll();
    int fixed_height() const;
    int fixed_width() const;

    QTableWidget& table_;
    QWidget* cells_;  // the table's viewport
    std::function<void(int, int)> clicked_;
    QTableView* top_ = nullptr;
    QTableView* left_ = nullptr;
    QTableView* corner_ = nullptr;
    int fixed_rows_ = 0;
    int fixed_cols_ = 0;
};

}  // namespace gui
