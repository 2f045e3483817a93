// Qt keys, modifiers and mouse buttons as the program's events number them.

#include "gui/key_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyCodesTest, KeysMapToTheProgramsCodes) {
    struct Case {
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const Case cases[] = {
        {Qt::Key_F1, Qt::NoModifier, 0x70},        {Qt::Key_F2, Qt::NoModifier, 0x71},
        {Qt::Key_F3, Qt::NoModifier, 0x72},        {Qt::Key_F12, Qt::NoModifier, 0x7B},
        {Qt::Key_Tab, Qt::NoModifier, 9},          {Qt::Key_Backtab, Qt::ShiftModifier, 9},
        {Qt::Key_Return, Qt::NoModifier, 13},      {Qt::Key_Escape, Qt::NoModifier, 27},
        {Qt::Key_A, Qt::NoModifier, 65},           {Qt::Key_Z, Qt::ShiftModifier, 90},
        {Qt::Key_0, Qt::NoModifier, 48},           {Qt::Key_7, Qt::KeypadModifier, 103},
        {Qt::Key_Period, Qt::KeypadModifier, 110}, {Qt::Key_Period, Qt::NoModifier, 190},
        {Qt::Key_Left, Qt::NoModifier, 37},        {Qt::Key_Delete, Qt::NoModifier, 46},
        {Qt::Key_Backspace, Qt::NoModifier, 8},    {Qt::Key_unknown, Qt::NoModifier, 0},
        {Qt::Key_Launch0, Qt::NoModifier, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gui::vb_key_code(c.qt_key, c.modifiers), c.expected) << std::hex << c.qt_key;
    }
}

TEST(KeyCodesTest, ShiftStatesAndButtonsCombine) {
    EXPECT_EQ(gui::vb_shift_state(Qt::NoModifier), 0);
    EXPECT_EQ(gui::vb_shift_state(Qt::ShiftModifier | Qt::AltModifier), 5);
    EXPECT_EQ(gui::vb_shift_state(Qt::ControlModifier | Qt::KeypadModifier), 2);
    EXPECT_EQ(gui::vb_mouse_buttons(Qt::LeftButton), 1);
    EXPECT_EQ(gui::vb_mouse_buttons(Qt::RightButton | Qt::MiddleButton), 6);
    EXPECT_EQ(gui::vb_mouse_buttons(Qt::BackButton), 0);
}

}  // namespace
