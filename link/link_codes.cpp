/*
 * Searches the code table linearly and names enumerators; the returned pointers lead into the
 * constant table, so callers never free them.
 */
#include "link/link_codes.h"

namespace zlink {

const CodeInfo* find_code(float value) {
    for (const CodeInfo& code : kCodeTable) {
        // Equality is reliable because the codes are whole numbers below 16777216, which a float
        // holds exactly; a NaN matches no record.
        if (code.value == value) return &code;
    }
    return nullptr;
}

const CodeInfo* find_code(std::string_view name) {
    for (const CodeInfo& code : kCodeTable) {
        if (code.name == name) return &code;
    }
    return nullptr;
}

// 1234670 asked as FromBoard of the voltage board gives nullptr, since its record is ToBoard.
const CodeInfo* find_code(Board board, Direction direction, float value) {
    for (const CodeInfo& code : kCodeTable) {
        if (code.board == board && code.direction == direction && code.value == value) {
            return &code;
        }
    }
    return nullptr;
}

std::string_view board_name(Board board) {
    switch (board) {
        case Board::Wave:
            return "WAVE";
        case Board::Volt:
            return "VOLT";
        case Board::Cur:
            return "CUR";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

std::string_view kind_name(Kind kind) {
    switch (kind) {
        case Kind::Command:
            return "command";
        case Kind::Relay:
            return "relay";
        case Kind::Status:
            return "status";
        case Kind::Marker:
            return "marker";
        case Kind::Alarm:
            return "alarm";
    }
    return "";
}

}  // namespace zlink
