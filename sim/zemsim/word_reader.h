#pragma once
// Reassembles link words from the pieces a line delivers: bytes come in any grouping, a word is
// every 4 bytes in order. Bytes short of a word wait for the rest.

#include <cstdint>
#include <functional>
#include <span>

#include "link/link_word.h"

namespace sim {

class WordReader {
  public:
    void feed(std::span<const std::uint8_t> bytes, const std::function<void(float)>& on_word);
    std::size_t pending() const { return count_; }

  private:
    zlink::WordBytes partial_{};
    std::size_t count_ = 0;
};

}  // namespace sim
