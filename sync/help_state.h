#pragma once
// What the help pictures keep from one help window to the next. The help window, not the main
// window, owns it: the main window only starts the slideshow.

#include <cstdint>

namespace forms {
class Form;
}

namespace zsync {

struct HelpState {
    // The picture the slideshow shows (1 at start-up; the slideshow moves it on; 0 once the
    // help window has closed).
    std::int32_t help_picture_id = 0;
    // The window shown again when the help window closes (the main window), or nullptr.
    forms::Form* return_window = nullptr;
};

HelpState& help_state();

}  // namespace zsync
