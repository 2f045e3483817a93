#include "sync/help_slideshow.h"

#include "forms/error_regime.h"
#include "sync/help_state.h"
#include "sync/help_window.h"
#include "sync/picture_resources.h"
#include "sync/show_jpg_resource.h"

namespace zsync {

namespace {

constexpr const char* kPictureName = "jpg";

Help_jpg& open_visible() {
    Help_jpg& window = load_help_window();
    window.Show();
    return window;
}

}  // namespace

void start_startup_slideshow() {
    Help_jpg* window = nullptr;
    forms::skip_on_error([&] { window = &open_visible(); });
    forms::skip_on_error([&] { show_jpg_resource(kPictureName, kFirstPicture); });
    if (window == nullptr) window = help_window();
    if (window != nullptr) forms::skip_on_error([&] { window->Timer1.set_Enabled(true); });
    help_state().help_picture_id = kFirstPicture;
}

bool show_page_slideshow() {
    Help_jpg& window = open_visible();
    const bool shown =
        forms::skip_on_error([&] { show_jpg_resource(kPictureName, kFirstPicture); });
    // Off and at once on again: the slideshow counts its 4 s from here.
    window.Timer1.set_Enabled(false);
    window.Timer1.set_Enabled(true);
    return shown;
}

bool show_single_picture(std::int32_t id) {
    Help_jpg& window = open_visible();
    const bool shown = forms::skip_on_error([&] { show_jpg_resource(kPictureName, id); });
    window.Timer1.set_Enabled(false);
    return shown;
}

}  // namespace zsync
