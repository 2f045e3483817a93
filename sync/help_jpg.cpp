#include "sync/help_jpg.h"

#include <cstdlib>

#include "forms/error_regime.h"
#include "platform/screen.h"
#include "sync/embedded_resources.h"
#include "sync/help_state.h"
#include "sync/help_window.h"
#include "sync/picture_resources.h"
#include "sync/show_jpg_resource.h"
#include "vb/vb.h"

namespace zsync {

namespace {

constexpr const char* kPictureName = "jpg";

}  // namespace

Help_jpg::Help_jpg() : Form("Help_jpg") {
    layout_problems = forms::load_layout(*this, help_jpg_layout_text());
    // Centred on the screen, as the main window is.
    set_Left((platform::screen().width - Width()) / 2);
    set_Top((platform::screen().height - Height()) / 2);

    Load = on(&Help_jpg::Form_Load);
    KeyUp = on(&Help_jpg::Form_KeyUp);
    Picture1.KeyUp = on(&Help_jpg::Picture1_KeyUp);
    Picture1.MouseUp = on(&Help_jpg::Picture1_MouseUp);
    Picture1.MouseMove = on(&Help_jpg::Picture1_MouseMove);
    Timer1.Timer = on(&Help_jpg::Timer1_Timer);
}

void Help_jpg::Form_Load() {
    // Each load step that fails is skipped.
    forms::skip_on_error([&] { set_TopMost(true); });
    forms::skip_on_error([&] { Timer1.set_Enabled(false); });
    if (const auto where = cursor_position()) first_cursor_pos = *where;
}

void Help_jpg::Form_KeyUp(int& /*key_code*/, int /*shift*/) {
    close_help();
}

void Help_jpg::Picture1_KeyUp(int& /*key_code*/, int /*shift*/) {
    close_help();
}

void Help_jpg::Picture1_MouseUp(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    close_help();
}

void Help_jpg::Picture1_MouseMove(int /*button*/, int /*shift*/, double /*x*/, double /*y*/) {
    // The system's cursor position, not the event's: the reference is on the screen.
    const auto where = cursor_position();
    if (!where) return;
    const auto moved = [](std::int32_t now, std::int32_t then) {
        return std::llabs(static_cast<long long>(now) - then) > kMoveTolerancePx;
    };
    if (moved(where->x, first_cursor_pos.x) || moved(where->y, first_cursor_pos.y)) close_help();
}

void Help_jpg::Timer1_Timer() {
    if (help_state().help_picture_id == kLastPicture) help_state().help_picture_id = 0;
    ++help_state().help_picture_id;
    // A picture that cannot be shown leaves the one before; the window still closes normally.
    forms::skip_on_error([&] { show_jpg_resource(kPictureName, help_state().help_picture_id); });
}

void Help_jpg::close_help() {
    help_state().help_picture_id = 0;
    forms::skip_on_error([&] { Timer1.set_Enabled(false); });
    Hide();
    forms::Form* main = help_state().return_window;
    if (main != nullptr && main->Loaded()) main->set_Visible(true);
    destroy_help_window(*this);
}

}  // namespace zsync
