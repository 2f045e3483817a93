#pragma once
// The help window: a borderless, topmost window as large as the test set's screen that shows
// one help picture, or a slideshow of all five. The operator's first key release, mouse-button
// release over the picture or cursor movement of more than 15 pixels closes it, and the main
// window comes back.

#include <vector>

#include "forms/form.h"
#include "forms/layout_loader.h"
#include "forms/picture_box.h"
#include "forms/timer.h"
#include "sync/cursor_position.h"

namespace zsync {

class Help_jpg : public forms::Form {
  public:
    // The cursor may wander this far (pixels, along each axis) before the window closes.
    static constexpr int kMoveTolerancePx = 15;

    Help_jpg();
    Help_jpg(const Help_jpg&) = delete;
    Help_jpg& operator=(const Help_jpg&) = delete;

    forms::PictureBox Picture1{*this, "Picture1"};
    forms::IntervalTimer Timer1{*this, "Timer1"};  // the slideshow step, 4000 ms

    // The cursor's screen position when the window was created: the reference of the
    // movement test.
    ScreenPoint first_cursor_pos;

    // What the layout file held that did not fit the window (empty when all fit).
    std::vector<forms::LayoutProblem> layout_problems;

    // --- events ---
    void Form_Load();
    void Form_KeyUp(int& key_code, int shift);
    void Picture1_KeyUp(int& key_code, int shift);
    void Picture1_MouseUp(int button, int shift, double x, double y);
    void Picture1_MouseMove(int button, int shift, double x, double y);
    void Timer1_Timer();

    // The one way the window closes: help_picture_id 0, slideshow off, hidden, the main window
    // visible, the window destroyed.
    void close_help();
};

}  // namespace zsync
