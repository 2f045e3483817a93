#pragma once
// What a word the program writes to a board does, for the tests that check what may still go
// out once a test has ended: one classification of the link's codes, read from their table.

#include "link/link_codes.h"

namespace test_support {

enum class LinkWordRole {
    EndsOutput,  // a stop order, the end of a test or of the polarity pulse, the output off
    Relays,      // a relay or handover passed on between the boards, with no value of its own
    Drives,      // starts, selects, sets up, sets an amplitude or frequency, measures, asks;
                 // also any value word and any word that is no code of that board
};

LinkWordRole role_of(zlink::Board board, float word);

// How many value words `board` waits for once `word` reached it, when it waited for `owed`
// before: a set-up code and its values are one message, and a board takes whatever comes next
// for a value it waits for.
int values_owed_after(zlink::Board board, int owed, float word);

}  // namespace test_support
