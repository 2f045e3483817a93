#pragma once
// The main window started as far as its settings (settings_window_on_screen.h) on an X server of
// the test program's own, for real input sent by xdotool; every case is skipped with the reason
// where that server or xdotool cannot be had.

#include <gtest/gtest.h>

#include "tests/gui/on_x/real_input.h"
#include "tests/gui/settings_window_on_screen.h"

namespace gui_test {

class SettingsWindowOnX : public SettingsWindowOnScreen {
  protected:
    void SetUp() override {
        if (!screen_problem().empty()) {
            GTEST_SKIP() << "the window cannot be shown on an X server of the test's own: "
                         << screen_problem();
        }
        SettingsWindowOnScreen::SetUp();
    }
};

}  // namespace gui_test
