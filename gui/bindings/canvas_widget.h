#pragma once
// The widget of a picture box. It keeps the picture it has painted rather than painting the
// whole display list again for every paint event:
// - the kept picture holds the background, the box's picture and the list's lasting items
//   (those before the first removable line, forms::PictureBox::lasting_count). Items drawn
//   since it was last brought up to date are painted onto it. The picture is known by how many
//   of the list's items it holds and the model's count of rewrites: while that count stays,
//   those items are still the start of the list (the model keeps it so for a plot cleared and
//   drawn again the same, forms/canvas_store.h). When the model rewrote its items (a clear
//   followed by another drawing, a dropped item), or the picture, the background or the size
//   changed, it is painted anew.
//   The kept picture of the background shown before is kept too: a box switching between two
//   backgrounds (a plot and, behind a table, the button face) takes the other one back and
//   brings it up to date like the first, rather than painting the whole list again; the screen
//   then takes the whole box, as it showed the other background;
// - the rest of the list (a cursor line and what was drawn after it) is painted over a copy of
//   the kept picture where a paint event asks for pixels, never into the kept picture.
// A change of the list asks the screen for the pixels it touches only: the items added, and the
// rest of the list where it was and where it is now. A cursor step therefore costs two columns.

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <cstddef>
#include <cstdint>

#include "forms/picture_box.h"

namespace gui {

class CanvasWidget : public QWidget {
  public:
    CanvasWidget(QWidget* parent, forms::PictureBox& box);

    // The kept picture is painted anew at the next paint.
    void set_picture(QPixmap picture);
    // The picture or the background may have changed: the screen follows once the running
    // event ends, painting anew only if what the kept picture was painted on did change.
    void forget_painting();
    // The model's display list changed: what changed is painted once the running event ends.
    void drawing_changed();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    // Brings the kept picture in line with the model; the pixels whose colour may have
    // changed since the last paint.
    QRegion bring_up_to_date();
    void paint_kept_anew(const forms::DisplayList& list, std::size_t lasting);
    // Paints list[kept_.painted, lasting) onto the kept picture; the pixels it touched.
    QRegion paint_kept_added(const forms::DisplayList& list, std::size_t lasting);

    // A picture painted on one background, with the items it holds.
    struct Kept {
        QImage image;
        vb::Color background = 0;
        std::size_t painted = 0;     // the picture holds list[0, painted)
        std::uint64_t rewrites = 0;  // the model's rewrites when it was last brought up to date
        bool valid = false;
    };

    forms::PictureBox& box_;
    QPixmap picture_;
    Kept kept_;
    Kept other_background_;  // the kept picture of the background shown before this one
    QImage shown_;       // the kept picture with the rest of the list, where a paint asks for it
    bool stale_ = true;  // the model changed after the last bring_up_to_date
    bool sync_queued_ = false;
    QRegion top_area_;  // where the rest of the list was painted
};

}  // namespace gui
