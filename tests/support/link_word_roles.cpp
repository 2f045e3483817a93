#include "tests/support/link_word_roles.h"

#include <string_view>

namespace test_support {

LinkWordRole role_of(zlink::Board board, float word) {
    const zlink::CodeInfo* code = zlink::find_code(board, zlink::Direction::ToBoard, word);
    if (code == nullptr) return LinkWordRole::Drives;
    // The voltage board's trigger is a relay by its place in the table but starts a reading.
    if (code->kind == zlink::Kind::Relay && code->follows == 0 &&
        code->value != zlink::VOLT_TRIGGER) {
        return LinkWordRole::Relays;
    }
    if (code->kind != zlink::Kind::Command || code->follows != 0) return LinkWordRole::Drives;
    for (std::string_view ending : {"STOP", "TEST_END", "OUTPUT_OFF", "END_POLARITY"}) {
        if (code->name.find(ending) != std::string_view::npos) return LinkWordRole::EndsOutput;
    }
    return LinkWordRole::Drives;
}

int values_owed_after(zlink::Board board, int owed, float word) {
    if (const zlink::CodeInfo* code = zlink::find_code(board, zlink::Direction::ToBoard, word)) {
        return code->follows > 0 ? code->follows : 0;
    }
    return owed > 0 ? owed - 1 : 0;
}

}  // namespace test_support
