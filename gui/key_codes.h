#pragma once
// Qt keys as the program's key events number them (the original platform's virtual-key codes:
// F2 = 0x71, Tab = 9, "A" = 65 ...) and Qt modifiers as its shift states.

#include <Qt>

namespace gui {

// 0 for a key the program has no code for.
int vb_key_code(int qt_key, Qt::KeyboardModifiers modifiers);

// Shift 1, Ctrl 2, Alt 4, or-ed together.
int vb_shift_state(Qt::KeyboardModifiers modifiers);

// Left 1, right 2, middle 4, or-ed together.
int vb_mouse_buttons(Qt::MouseButtons buttons);

}  // namespace gui
