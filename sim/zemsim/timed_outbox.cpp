#include "sim/zemsim/timed_outbox.h"

#include <algorithm>

#include "link/link_word.h"

namespace sim {

void TimedOutbox::send(float word, std::int64_t delay_ms) {
    const zlink::WordBytes bytes = zlink::encode_word(word);
    send_bytes(bytes, delay_ms);
}

void TimedOutbox::send_bytes(std::span<const std::uint8_t> bytes, std::int64_t delay_ms) {
    const std::int64_t due = now_ms_ + std::max<std::int64_t>(delay_ms, 0);
    queue_[{due, sequence_++}] = std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void TimedOutbox::take_due(std::int64_t now_ms, std::vector<std::uint8_t>& out) {
    while (!queue_.empty() && queue_.begin()->first.first <= now_ms) {
        const auto& bytes = queue_.begin()->second;
        out.insert(out.end(), bytes.begin(), bytes.end());
        queue_.erase(queue_.begin());
    }
}

std::optional<std::int64_t> TimedOutbox::next_due() const {
    if (queue_.empty()) return std::nullopt;
    return queue_.begin()->first.first;
}

}  // namespace sim
