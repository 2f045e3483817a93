/*
 * Sorts the words sent to a board by looking each up in the link's code table, and follows how
 * many value words each board still waits for. role_of() judges a word by itself, while
 * OpenMessages keeps a count and the last code per board, so take() needs the words in the order
 * they arrived.
 */
#include "tests/support/link_word_roles.h"

#include <string_view>
#include <tuple>

#include "link/dc_stage.h"

namespace test_support {

LinkWordRole role_of(zlink::Board board, float word) {
    const zlink::CodeInfo* code = zlink::find_code(board, zlink::Direction::ToBoard, word);
    if (code == nullptr) return LinkWordRole::Drives;
    // The voltage board's trigger is a relay by its place in the table but starts a reading.
    if (code->kind == zlink::Kind::Relay && code->follows == 0 &&
        code->value != zlink::VOLT_TRIGGER) {
        return LinkWordRole::Relays;
    }
    // A code that expects values sets something up, so it drives whatever its name says.
    if (code->kind != zlink::Kind::Command || code->follows != 0) return LinkWordRole::Drives;
    for (std::string_view ending : {"STOP", "TEST_END", "OUTPUT_OFF", "END_POLARITY"}) {
        if (code->name.find(ending) != std::string_view::npos) return LinkWordRole::EndsOutput;
    }
    return LinkWordRole::Drives;
}

bool OpenMessages::take(zlink::Board board, float word) {
    int& owed = owed_[index(board)];
    const zlink::CodeInfo* code = zlink::find_code(board, zlink::Direction::ToBoard, word);
    // A word that is no code counts as one awaited value; with none awaited the count stays at 0.
    if (code == nullptr) {
        if (owed > 0) --owed;
        return true;
    }
    // After a code with two values the count is 2; a new code after just one value finds 1 left
    // and splits the message. The new code's own count then replaces the rest.
    const bool splits = owed > 0;
    if (code->follows != zlink::kFollowsBlock) {
        owed = code->follows;
    } else {
        constexpr int kExcitationBlock =
            std::tuple_size_v<decltype(zlink::excitation_block(false))>;
        constexpr int kDemagnetisationBlock =
            std::tuple_size_v<decltype(zlink::DemagnetisationBlock::words)>;
        // The table gives no fixed length for a block, so the code before it decides; last_code_
        // must therefore be updated after this choice. Value words in between leave it alone.
        owed = last_code_[index(board)] == zlink::WAVE_SET_DEMAG_LIMIT ? kDemagnetisationBlock
                                                                       : kExcitationBlock;
    }
    last_code_[index(board)] = code->value;
    return !splits;
}

bool OpenMessages::any_open() const {
    for (int owed : owed_) {
        if (owed > 0) return true;
    }
    return false;
}

}  // namespace test_support
