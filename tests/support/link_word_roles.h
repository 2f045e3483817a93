#pragma once
// What a word the program writes to a board does, for the tests that check what may still go
// out once a test has ended: one classification of the link's codes, read from their table.

#include <array>
#include <cstddef>

#include "link/link_codes.h"

namespace test_support {

enum class LinkWordRole {
    EndsOutput,  // a stop order, the end of a test or of the polarity pulse, the output off
    Relays,      // a relay or handover passed on between the boards, with no value of its own
    Drives,      // starts, selects, sets up, sets an amplitude or frequency, measures, asks;
                 // also any value word and any word that is no code of that board
};

LinkWordRole role_of(zlink::Board board, float word);

// The value words each board waits for, as the program's words reach the boards in order: a
// set-up code and its values are one message, and a board takes whatever comes next for a
// value it waits for. The set-up block's values count too: the excitation block's eight, the
// demagnetisation block's ten (the block that follows the demagnetisation limit).
class OpenMessages {
  public:
    // Takes in `word` as it reached `board`; false when it splits a message (a code that
    // reaches a board still waiting for a value).
    bool take(zlink::Board board, float word);
    bool any_open() const;
    int owed(zlink::Board board) const { return owed_[index(board)]; }

  private:
    static std::size_t index(zlink::Board board) { return static_cast<std::size_t>(board); }
    std::array<int, 3> owed_{};
    std::array<float, 3> last_code_{};
};

}  // namespace test_support
