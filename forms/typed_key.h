#pragma once
// One key typed into an entry (a text box or the edit part of a combo box), at its caret or
// over its selection: a character replaces the selection (or goes in at the caret), Backspace
// removes the selection (or the character before the caret). Positions count characters.

#include <optional>
#include <string>

namespace forms {

struct TypedResult {
    std::u32string text;
    int caret = 0;
};

// The entry after `key_ascii` (8: Backspace; 32 and above: a character) typed into `text` with
// the selection at `sel_start`, `sel_length` characters long (0: a caret); nullopt when the key
// changes nothing, or when the text would grow past `max_length` characters (0: no limit).
std::optional<TypedResult> type_key(const std::u32string& text, int sel_start, int sel_length,
                                    int key_ascii, int max_length = 0);

}  // namespace forms
