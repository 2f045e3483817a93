#pragma once
// The three ways the help window is shown: the start-up slideshow, the slideshow of a tab page
// without a wiring picture of its own, and one chosen wiring picture. Each creates the window
// (its load steps run), makes it visible and puts a picture into it.

#include <cstdint>

namespace zsync {

// Start-up: picture 1 at once, then 2, 3, 4, 5, 1 ... every 4 s; help_picture_id 1. Every step
// that fails is skipped (a missing picture leaves the window empty with the slideshow on).
void start_startup_slideshow();

// Tab pages without a picture of their own: picture 1, slideshow on. help_picture_id still
// holds 0 from the last close, so picture 1 shows for 8 s before 2 follows.
// False when the picture could not be shown (the window stays up and closes normally).
bool show_page_slideshow();

// One wiring picture (1 to 5), slideshow off; it stays until the operator closes the window.
// False when the picture could not be shown (the window stays up and closes normally).
bool show_single_picture(std::int32_t id);

}  // namespace zsync
