#pragma once
// What the sender lets out and what a pause watches for on the lines: the words that still go
// out once a test's dialogue has ended, the range of the value words that follow a set-up code,
// and the boards' alarm words among the bytes that wait in a port's input.

#include <cstdint>
#include <optional>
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
// many of them are still due.
class OutgoingWords {
  public:
    explicit OutgoingWords(Board board) : board_(board) {}
    Board board() const { return board_; }
    // May `word` be written now? A code may when the board waits for no value; a value word
    // must be finite and lie within the range of the code it follows.
    bool admits(float word) const;
    // The word went out. A block code (kFollowsBlock) is followed by `block_values` values.
    void sent(float word, int block_values = 0);
    // Is the board still waiting for value words of the last code? A code and its values are
    // one message: the board takes whatever comes next for the value it waits for.
    bool owes_values() const { return values_due_ > 0; }

  private:
    Board board_;
    float code_ = 0;  // the last code sent with value words to come, 0 for none
    int values_due_ = 0;
};

// A word of a sending sequence: the pause before it, the port selector and the word.
struct TimedWord {
    int pause_ms;
    std::uint8_t port;
    float word;
};

// The board a port selector names; nothing for an unknown selector.
std::optional<Board> board_of_port(std::uint8_t port);

// How many values follow the block code at `at` in `words`: the words to its board up to the
// next code to that board (or the end).
int block_values(std::span<const TimedWord> words, std::size_t at);

// Checks a sending sequence whole before its first word goes out, from the lines as they are
// (`wave`, `volt`, `cur`): the index of the first word refused (a value outside its code's
// range or not finite, a code to a board that waits for a value, a word to no board), or
// words.size() when a message would be left open at the end; nothing when all may go. A
// message is begun only when all of its values are known to be sent.
std::optional<std::size_t> first_refused(OutgoingWords wave, OutgoingWords volt, OutgoingWords cur,
                                         std::span<const TimedWord> words);

// Does a board's alarm word wait among `bytes`, the whole words at the front of a port's input
// as the receive handler will read them?
bool alarm_waits(Board board, std::span<const std::uint8_t> bytes);

}  // namespace zlink
