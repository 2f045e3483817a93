#include "sim/zemsim/word_reader.h"

namespace sim {

void WordReader::feed(std::span<const std::uint8_t> bytes,
                      const std::function<void(float)>& on_word) {
    for (std::uint8_t b : bytes) {
        partial_[count_++] = b;
        if (count_ == partial_.size()) {
            count_ = 0;
            on_word(zlink::decode_word(partial_));
        }
    }
}

}  // namespace sim
