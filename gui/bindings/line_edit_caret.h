#pragma once
// The caret and selection of a line edit, in characters, as the model's entries keep them.

#include <QLineEdit>

namespace gui {

struct EditCaret {
    int start = 0;
    int length = 0;  // 0: a caret, no selection
};

inline EditCaret caret_of(const QLineEdit& edit) {
    if (!edit.hasSelectedText()) return {edit.cursorPosition(), 0};
    return {edit.selectionStart(), static_cast<int>(edit.selectedText().size())};
}

inline void show_caret(QLineEdit& edit, EditCaret caret) {
    if (caret.length > 0)
        edit.setSelection(caret.start, caret.length);
    else
        edit.setCursorPosition(caret.start);
}

}  // namespace gui
