#include "forms/canvas_store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace forms {
namespace {

// Cells are at least 4 pixels wide and high, and a box has at most 256 of them each way.
constexpr double kMinCellTwips = 4 * kTwipsPerPixel;
constexpr int kMaxCellsPerAxis = 256;
constexpr long kRgbMask = 0xFFFFFF;
constexpr int kTransparentStyle = 5;

double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double len2 = dx * dx + dy * dy;
    double t = len2 == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / len2;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

double reach_of(const Primitive& p) {
    return std::max(p.draw_width, 1) * kTwipsPerPixel / 2;
}

// Whether p paints all of its footprint (text and a transparent pen do not), so that, drawn in
// copy-pen mode, it hides an earlier primitive of the same footprint.
bool paints_footprint(const Primitive& p) {
    if (p.kind == PrimitiveKind::Text) return false;
    return p.kind == PrimitiveKind::FilledBox || p.draw_style != kTransparentStyle;
}

bool is_copy_pen(const Primitive& p) {
    return p.draw_mode == kDrawModeCopyPen;
}

long rgb_of(vb::Color c) {
    return static_cast<long>(vb::system_color_to_rgb(c)) & kRgbMask;
}

// Cells along a side of `length` twips.
int cell_count(double length) {
    const double count = std::floor(length / kMinCellTwips);
    return count >= kMaxCellsPerAxis ? kMaxCellsPerAxis : count >= 1 ? static_cast<int>(count) : 1;
}

// The cell (0 to count - 1) that holds position v; positions beyond the box (also infinite
// ones) fall into the outermost cells.
int cell_of(double v, double cell_size, int count) {
    const double cell = std::floor(v / cell_size);
    return cell >= count - 1 ? count - 1 : cell >= 0 ? static_cast<int>(cell) : 0;
}

}  // namespace

bool primitive_covers(const Primitive& p, double tx, double ty) {
    const ScaleFrame& f = p.scale;
    const double ax = f.x_to_twips(p.x1), ay = f.y_to_twips(p.y1);
    const double bx = f.x_to_twips(p.x2), by = f.y_to_twips(p.y2);
    const double reach = reach_of(p);
    switch (p.kind) {
        case PrimitiveKind::Line:
        case PrimitiveKind::Dot:
            return distance_to_segment(tx, ty, ax, ay, bx, by) <= reach;
        case PrimitiveKind::FilledBox:
            return tx >= std::min(ax, bx) - reach && tx <= std::max(ax, bx) + reach &&
                   ty >= std::min(ay, by) - reach && ty <= std::max(ay, by) + reach;
        case PrimitiveKind::Box:
            return distance_to_segment(tx, ty, ax, ay, bx, ay) <= reach ||
                   distance_to_segment(tx, ty, bx, ay, bx, by) <= reach ||
                   distance_to_segment(tx, ty, bx, by, ax, by) <= reach ||
                   distance_to_segment(tx, ty, ax, by, ax, ay) <= reach;
        case PrimitiveKind::Text:
            return false;
    }
    return false;
}

CanvasStore::CanvasStore() : opaque_at_(items_) {}

bool CanvasStore::hides_twins(std::size_t index) const {
    return ids_[index] == 0 && is_copy_pen(items_[index]) && paints_footprint(items_[index]);
}

DrawnId CanvasStore::add_removable(Primitive&& p) {
    end_replay();
    const DrawnId id = next_id_++;
    items_.push_back(std::move(p));
    dropped_.push_back(false);
    ids_.push_back(id);
    return id;
}

void CanvasStore::add(Primitive&& p) {
    if (replayed_) {
        // An overlay may take away a twin among the items drawn again: it ends the replay.
        const std::size_t at = *replayed_;
        if (at < items_.size() && !p.overlay() && ids_[at] == 0 && items_[at] == p) {
            replayed_ = at + 1;
            return;
        }
        end_replay();
    }
    if (p.overlay()) {
        // The same overlay drawn again takes itself away, restoring exactly what it covered.
        for (std::size_t i = items_.size(); i-- > 0;) {
            if (!dropped_[i] && ids_[i] == 0 && items_[i] == p) {
                drop(i);
                return;
            }
        }
    }
    items_.push_back(std::move(p));
    dropped_.push_back(false);
    ids_.push_back(0);
    // A drawing that is cleared before anyone looks at it is never filtered; one that keeps
    // growing unseen is filtered in batches, so that it stays bounded.
    if (items_.size() - filtered_ >= kUnfilteredLimit) filter_new_items();
}

void CanvasStore::filter_new_items() const {
    while (filtered_ < items_.size()) {
        const std::size_t index = filtered_++;
        if (dropped_[index] || !hides_twins(index)) continue;
        // The twin drawn before, if any, is hidden: the footprint now names the new one.
        const std::size_t hidden = opaque_at_.put(index);
        if (hidden == FootprintTable::kNone) continue;
        dropped_[hidden] = true;
        ++dropped_count_;
        ++rewrites_;
    }
    compact_if_worth();
}

bool CanvasStore::take_back(DrawnId id) {
    if (id == 0) return false;
    end_replay();
    // Removable items are few and usually the latest: look from the end.
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (ids_[i] != id) continue;
        if (dropped_[i]) return false;
        drop(i);
        return true;
    }
    return false;
}

void CanvasStore::drop(std::size_t index) {
    if (dropped_[index]) return;
    dropped_[index] = true;
    ++dropped_count_;
    if (ids_[index] == 0) ++rewrites_;
    compact_if_worth();
}

void CanvasStore::compact_if_worth() const {
    // Most drops happen while a cursor moves; compacting once the dropped items outnumber the
    // live ones keeps the work per drop constant on average.
    if (dropped_count_ > 64 && dropped_count_ > live_count()) compact();
}

bool CanvasStore::clear() {
    const bool had_live = live_count() > 0;
    if (replayed_) {
        replayed_ = 0;
        return had_live;
    }
    if (items_.empty()) return false;
    if (filtered_ == items_.size() && dropped_count_ == 0) {
        // Searched and compacted since it was last drawn on: kept for a drawing that repeats it.
        replayed_ = 0;
        return had_live;
    }
    items_.clear();
    dropped_.clear();
    ids_.clear();
    dropped_count_ = 0;
    filtered_ = 0;
    ++rewrites_;
    opaque_at_.clear();
    cells_ = Cells{};
    return had_live;
}

void CanvasStore::compact() const {
    if (dropped_count_ == 0) return;
    // Only the items from the first dropped one on move; a cursor line taken back lies near
    // the end, so painting after a cursor step costs no more than the items drawn after it.
    const auto first = static_cast<std::size_t>(std::find(dropped_.begin(), dropped_.end(), true) -
                                                dropped_.begin());
    // The filtered copy-pen items that move are forgotten under their old indexes first (the
    // set finds them through their footprint, which must still be in place).
    for (std::size_t i = first; i < filtered_; ++i) {
        if (!dropped_[i] && hides_twins(i)) opaque_at_.forget(i);
    }
    std::size_t kept = first;
    std::size_t kept_filtered = std::min(first, filtered_);
    for (std::size_t i = first; i < items_.size(); ++i) {
        if (dropped_[i]) continue;
        if (i != kept) {
            items_[kept] = std::move(items_[i]);
            ids_[kept] = ids_[i];
        }
        ++kept;
        if (i < filtered_) kept_filtered = kept;
    }
    items_.resize(kept);
    ids_.resize(kept);
    dropped_.assign(kept, false);
    dropped_count_ = 0;
    filtered_ = kept_filtered;
    for (std::size_t i = first; i < filtered_; ++i) {
        if (hides_twins(i)) opaque_at_.put(i);
    }
    cells_ = Cells{};  // the indexes moved: the cells are built again on the next read
}

void CanvasStore::end_replay() const {
    if (!replayed_) return;
    const std::size_t kept = *replayed_;
    replayed_.reset();
    if (kept == items_.size()) return;
    // The items a painter keeps (those before the first removable one) change only when the
    // cut reaches into them.
    const auto removable =
        std::find_if(ids_.begin(), ids_.end(), [](DrawnId id) { return id != 0; });
    if (kept < static_cast<std::size_t>(removable - ids_.begin())) ++rewrites_;
    // The cleared list was searched whole and holds no dropped items: each copy-pen item that
    // hides its twins is the one its footprint names.
    for (std::size_t i = kept; i < items_.size(); ++i) {
        if (hides_twins(i)) opaque_at_.forget(i);
    }
    items_.resize(kept);
    ids_.resize(kept);
    dropped_.resize(kept);
    filtered_ = kept;
    cells_ = Cells{};
}

std::uint64_t CanvasStore::rewrites() const {
    end_replay();
    return rewrites_;
}

const DisplayList& CanvasStore::primitives() const {
    end_replay();
    filter_new_items();
    compact();
    return items_;
}

std::size_t CanvasStore::lasting_count() const {
    primitives();
    const auto removable =
        std::find_if(ids_.begin(), ids_.end(), [](DrawnId id) { return id != 0; });
    return static_cast<std::size_t>(removable - ids_.begin());
}

void CanvasStore::update_cells(double box_width, double box_height) const {
    if (cells_.box_width != box_width || cells_.box_height != box_height) {
        cells_ = Cells{};
        cells_.box_width = box_width;
        cells_.box_height = box_height;
        cells_.columns = cell_count(box_width);
        cells_.rows = cell_count(box_height);
        cells_.cell_width = std::max(box_width, 1.0) / cells_.columns;
        cells_.cell_height = std::max(box_height, 1.0) / cells_.rows;
        cells_.members.assign(static_cast<std::size_t>(cells_.columns * cells_.rows), {});
    }
    while (cells_.indexed < items_.size()) index_item(cells_.indexed++);
}

void CanvasStore::index_item(std::size_t index) const {
    const Primitive& p = items_[index];
    if (p.kind == PrimitiveKind::Text) return;
    const ScaleFrame& f = p.scale;
    const double reach = reach_of(p);
    const double ax = f.x_to_twips(p.x1), bx = f.x_to_twips(p.x2);
    const double ay = f.y_to_twips(p.y1), by = f.y_to_twips(p.y2);
    const double left = std::min(ax, bx) - reach, right = std::max(ax, bx) + reach;
    const double top = std::min(ay, by) - reach, bottom = std::max(ay, by) + reach;
    // Also rejects NaN extents: such a primitive covers no point.
    if (!(right >= 0 && left <= cells_.box_width && bottom >= 0 && top <= cells_.box_height)) {
        return;
    }
    const int c0 = cell_of(left, cells_.cell_width, cells_.columns);
    const int c1 = cell_of(right, cells_.cell_width, cells_.columns);
    const int r0 = cell_of(top, cells_.cell_height, cells_.rows);
    const int r1 = cell_of(bottom, cells_.cell_height, cells_.rows);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            cells_.members[static_cast<std::size_t>(r * cells_.columns + c)].push_back(index);
        }
    }
}

long CanvasStore::colour_at(double tx, double ty, double box_width, double box_height,
                            vb::Color background) const {
    end_replay();
    filter_new_items();
    update_cells(box_width, box_height);
    const int c = cell_of(tx, cells_.cell_width, cells_.columns);
    const int r = cell_of(ty, cells_.cell_height, cells_.rows);
    const std::vector<std::size_t>& members =
        cells_.members[static_cast<std::size_t>(r * cells_.columns + c)];
    // Overlays above the topmost solid primitive combine with it: xor with their colour,
    // invert with white; both are xors, so they add up into one mask.
    long mask = 0;
    bool overlaid = false;
    for (std::size_t k = members.size(); k-- > 0;) {
        const std::size_t i = members[k];
        if (dropped_[i]) continue;
        const Primitive& p = items_[i];
        if (!primitive_covers(p, tx, ty)) continue;
        if (p.draw_mode == kDrawModeXor) {
            mask ^= rgb_of(p.color);
            overlaid = true;
        } else if (p.draw_mode == kDrawModeInvert) {
            mask ^= kRgbMask;
            overlaid = true;
        } else {
            return overlaid ? (rgb_of(p.color) ^ mask) : static_cast<long>(p.color);
        }
    }
    return overlaid ? (rgb_of(background) ^ mask) : static_cast<long>(background);
}

}  // namespace forms
