#pragma once
// What a picture box has drawn, kept so that both the front end's painting and the program's
// colour reads (Point) stay fast however often the program draws over the same place.
//
// - An overlay (draw mode 6 or 7) drawn a second time, identical, takes the first one away.
// - A primitive drawn in copy-pen mode hides, completely, an earlier copy-pen primitive of
//   the same kind, place, width, style and scale (only the colour may differ): the earlier
//   one is dropped. A cursor erased by setting back the saved colours of its column, point by
//   point, therefore leaves at most one point per place behind, not one per move. The hidden
//   ones are found when the list is next read (or once many items wait), so a drawing that is
//   cleared unseen costs no search.
// - A drawing cleared after it was read whole and then drawn again the same (a plot shown
//   anew) is not stored anew: each item drawn after the clear is compared with the one at its
//   place in the cleared list, and while they agree the cleared list's start is the list, with
//   its search for hidden twins and its colour index already done. The list then only grows,
//   as if nothing had been cleared. The first item that differs, any other change and any read
//   end that: the rest of the cleared list goes then.
// - Colour reads look only at the primitives whose extent reaches the read point, found
//   through a grid of cells over the box.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "forms/drawing.h"
#include "forms/footprint_table.h"

namespace forms {

// Names one drawn primitive for as long as the store keeps it; ids are never reused.
using DrawnId = std::uint64_t;

class CanvasStore {
  public:
    CanvasStore();
    CanvasStore(const CanvasStore&) = delete;
    CanvasStore& operator=(const CanvasStore&) = delete;

    // Adds p, or, for an overlay drawn a second time, removes its earlier twin.
    void add(Primitive&& p);
    // Adds p so that take_back(id) removes it again.
    DrawnId add_removable(Primitive&& p);
    // Removes the removable primitive of that id, uncovering what lies beneath; false when the
    // store no longer holds it (cleared, or taken back before).
    bool take_back(DrawnId id);
    // Empties the store; returns false when it already was empty.
    bool clear();
    bool empty() const { return live_count() == 0; }

    // The primitives in drawing order, without those that were dropped.
    const DisplayList& primitives() const;
    // How many of primitives() come before the first one that can be taken back: a painter
    // may keep them painted. They stay as they are, and only grow, until `rewrites()` counts
    // a clear or a dropped item that is not a taken-back one.
    std::size_t lasting_count() const;
    std::uint64_t rewrites() const;

    // The colour shown at (tx, ty), in twips inside a box of box_width x box_height twips:
    // the topmost primitive covering the point (overlays combined with what lies beneath),
    // else `background`. Text does not count.
    long colour_at(double tx, double ty, double box_width, double box_height,
                   vb::Color background) const;

  private:
    struct Cells {
        double box_width = 0, box_height = 0;
        double cell_width = 1, cell_height = 1;
        int columns = 0, rows = 0;
        std::vector<std::vector<std::size_t>> members;  // per cell: indexes into items_
        std::size_t indexed = 0;                        // items_[0, indexed) are in the cells
    };
    // Items drawn unseen beyond which the hidden ones are looked for at once.
    static constexpr std::size_t kUnfilteredLimit = 16384;

    std::size_t live_count() const {
        return replayed_ ? *replayed_ : items_.size() - dropped_count_;
    }
    // Ends a replay after a clear: the cleared list's items not drawn again go.
    void end_replay() const;
    bool hides_twins(std::size_t index) const;
    void drop(std::size_t index);
    // Drops the items that the ones drawn since the last call hide.
    void filter_new_items() const;
    void compact_if_worth() const;
    void compact() const;
    void update_cells(double box_width, double box_height) const;
    void index_item(std::size_t index) const;

    // Mutable: dropped items are removed lazily, when the list is next handed out, and the
    // cells are built when a colour is next read.
    mutable DisplayList items_;
    mutable std::vector<bool> dropped_;
    // Per item: its id (ascending; 0 for an item that cannot be taken back).
    mutable std::vector<DrawnId> ids_;
    DrawnId next_id_ = 1;
    mutable std::size_t dropped_count_ = 0;
    mutable std::uint64_t rewrites_ = 0;
    // items_[0, filtered_) have been through the search for hidden twins.
    mutable std::size_t filtered_ = 0;
    // The index of the copy-pen primitive now drawn at each footprint (filtered items only).
    mutable FootprintTable opaque_at_;
    mutable Cells cells_;
    // After a clear of a list read whole: how many of its items were drawn again, the same, so
    // far; items_[0, *replayed_) is the list.
    mutable std::optional<std::size_t> replayed_;
};

// Whether p covers the point (tx, ty) in twips, given its own scale; text never does.
bool primitive_covers(const Primitive& p, double tx, double ty);

}  // namespace forms
