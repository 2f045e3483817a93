#include "curves/quick_add_window.h"

#include "curves/quick_add_hand_over.h"
#include "curves/va_userdata.h"
#include "forms/window_slot.h"

namespace curves {

namespace {

forms::WindowSlot<VA_userdata>& slot() {
    static forms::WindowSlot<VA_userdata> windows;
    return windows;
}

}  // namespace

QuickAddHandOver& quick_add_hand_over() {
    static QuickAddHandOver hand_over;
    return hand_over;
}

VA_userdata* quick_add_window() {
    return slot().loaded();
}

VA_userdata& open_quick_add_window(const QuickAddLinks& main) {
    VA_userdata& window = slot().create(main);
    window.LoadForm();
    return window;
}

void destroy_quick_add_window(VA_userdata& window) {
    slot().destroy(window);
}

void discard_quick_add_window() {
    slot().discard();
}

}  // namespace curves
