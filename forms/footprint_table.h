#pragma once
// The canvas store's index of its copy-pen primitives by footprint (everything but the colour,
// the draw mode and the text): for each footprint, the index of the item now drawn there.
// An open-addressing table of indexes into the store's list, hashed and compared through that
// list: adding an entry allocates nothing (a plot of ten thousand short lines is indexed in
// one pass over a flat array).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "forms/drawing.h"

namespace forms {

class FootprintTable {
  public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    explicit FootprintTable(const DisplayList& items) : items_(&items) {}

    // Makes `index` the item at its footprint; returns the index that was there before, or
    // kNone when the footprint was new.
    std::size_t put(std::size_t index);
    // Forgets the footprint of items[index] when it names exactly that index (called before
    // the item moves or goes).
    void forget(std::size_t index);
    void clear();
    std::size_t size() const { return size_; }

  private:
    struct Slot {
        std::size_t index = kNone;
        std::uint64_t hash = 0;
    };

    // The slot holding the footprint of items[index], else the free slot where it belongs.
    std::size_t find_slot(std::size_t index, std::uint64_t hash) const;
    void grow();

    const DisplayList* items_;
    std::vector<Slot> slots_;  // a power of two in size, at most half full
    std::size_t size_ = 0;
};

// The footprint's hash and equality.
std::uint64_t footprint_hash(const Primitive& p);
bool same_footprint(const Primitive& a, const Primitive& b);

}  // namespace forms
