#pragma once
// What the sender lets out and what a pause watches for on the lines: the words that still go
// out once a test's dialogue has ended, the range of the value words that follow a set-up code,
// and the boards' alarm words among the bytes that wait in a port's input.

#include <cstdint>
#include <span>

#include "link/link_codes.h"

namespace zlink {

// The words that end what a board does (stop, output off, test end, end of a polarity pulse):
// the only ones a handler still sends after its test's dialogue has ended.
bool ends_board_work(Board board, float word);

// The closed range a value word may take.
struct ValueRange {
    float low;
    float high;
};

// The range of the value words after `code` on `board`, where the link gives one (the
// amplitudes, the polarity pulse, the demagnetisation limit); every other value word only has
// to be a reading-sized number (link/reading.h).
ValueRange value_range(Board board, float code);

// What the sender knows of one line: the set-up code whose value words go out next, and how
// many of them are still due (kFollowsBlock: up to the next code).
class OutgoingWords {
  public:
    explicit OutgoingWords(Board board) : board_(board) {}
    // May `word` be written now? A code always may; a value word must be finite and lie within
    // the range of the code it follows.
    bool admits(float word) const;
    // The word went out.
    void sent(float word);
    // Is the board still waiting for value words of the last code? A code and its values are
    // one message: the board takes whatever comes next for the value it waits for.
    bool owes_values() const { return values_due_ > 0; }
    // The value that closes a message whose own value was never sent (the handler failed
    // between the code and its value): the least its code admits, and never below 0, so that
    // it sets up as little as the code allows.
    float closing_value() const;

  private:
    Board board_;
    float code_ = 0;  // the last code sent with value words to come, 0 for none
    int values_due_ = 0;
};

// Does a board's alarm word wait among `bytes`, the whole words at the front of a port's input
// as the receive handler will read them?
bool alarm_waits(Board board, std::span<const std::uint8_t> bytes);

}  // namespace zlink
