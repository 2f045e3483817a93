#pragma once
// The screen the windows are centred on, in twips; the front end sets the real size at start.

namespace platform {

struct ScreenSize {
    double width = 800 * 15.0;
    double height = 600 * 15.0;
};

ScreenSize& screen();

}  // namespace platform
