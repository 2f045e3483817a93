#include "forms/footprint_table.h"

#include <algorithm>
#include <bit>

namespace forms {

namespace {

constexpr std::size_t kFirstSize = 1024;

// One multiply and one shift per word: the footprint's doubles are mixed by their bits.
void hash_into(std::uint64_t& seed, std::uint64_t value) {
    seed = (seed ^ value) * 0x9E3779B97F4A7C15ull;
    seed ^= seed >> 29;
}

// The bits of v, the same for both zeros, which compare equal.
std::uint64_t bits_of(double v) {
    return v == 0 ? 0 : std::bit_cast<std::uint64_t>(v);
}

}  // namespace

std::uint64_t footprint_hash(const Primitive& p) {
    std::uint64_t seed = static_cast<std::uint64_t>(p.kind);
    for (double v : {p.x1, p.y1, p.x2, p.y2, p.scale.left, p.scale.top, p.scale.width,
                     p.scale.height, p.scale.box_width, p.scale.box_height}) {
        hash_into(seed, bits_of(v));
    }
    hash_into(seed, static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.draw_width)) << 32 |
                        static_cast<std::uint32_t>(p.draw_style));
    return seed;
}

bool same_footprint(const Primitive& a, const Primitive& b) {
    return a.kind == b.kind && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.draw_width == b.draw_width && a.draw_style == b.draw_style && a.scale == b.scale;
}

std::size_t FootprintTable::find_slot(std::size_t index, std::uint64_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const Primitive& p = (*items_)[index];
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& s = slots_[at];
        if (s.index == kNone) return at;
        if (s.hash == hash && same_footprint((*items_)[s.index], p)) return at;
    }
}

void FootprintTable::grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? kFirstSize : old.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.index == kNone) continue;
        std::size_t at = s.hash & mask;
        while (slots_[at].index != kNone) at = (at + 1) & mask;
        slots_[at] = s;
    }
}

std::size_t FootprintTable::put(std::size_t index) {
    if (2 * (size_ + 1) > slots_.size()) grow();
    const std::uint64_t hash = footprint_hash((*items_)[index]);
    Slot& s = slots_[find_slot(index, hash)];
    const std::size_t before = s.index;
    if (before == kNone) ++size_;
    s = Slot{index, hash};
    return before;
}

void FootprintTable::forget(std::size_t index) {
    if (size_ == 0) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = find_slot(index, footprint_hash((*items_)[index]));
    if (slots_[hole].index != index) return;
    --size_;
    // Backward shift: every entry of the run after the hole that may live in it moves up, so
    // that no search stops early at the hole.
    for (std::size_t at = (hole + 1) & mask; slots_[at].index != kNone; at = (at + 1) & mask) {
        const std::size_t home = slots_[at].hash & mask;
        // The entry stays where it is when its home lies cyclically in (hole, at].
        const bool stays = hole <= at ? (hole < home && home <= at) : (hole < home || home <= at);
        if (stays) continue;
        slots_[hole] = slots_[at];
        hole = at;
    }
    slots_[hole] = Slot{};
}

void FootprintTable::clear() {
    if (size_ == 0) return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
}

}  // namespace forms
