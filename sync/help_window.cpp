#include "sync/help_window.h"

namespace zsync {

namespace {

// Owned by plain pointers: nothing is left to run at the program's exit, when the registry of
// forms may already be gone.
Help_jpg* current = nullptr;
Help_jpg* retired = nullptr;

void retire_current() {
    delete retired;
    retired = current;
    current = nullptr;
}

}  // namespace

Help_jpg* help_window() {
    return current != nullptr && current->Loaded() ? current : nullptr;
}

Help_jpg& load_help_window() {
    if (Help_jpg* loaded = help_window()) return *loaded;
    // A window unloaded some other way counts as gone as well.
    if (current != nullptr) retire_current();
    delete retired;
    retired = nullptr;
    current = new Help_jpg();
    current->LoadForm();
    return *current;
}

void destroy_help_window(Help_jpg& window) {
    window.UnloadForm(forms::kUnloadFromCode);
    if (&window == current) retire_current();
}

void discard_help_windows() {
    if (current != nullptr) current->UnloadForm(forms::kUnloadFromCode);
    delete current;
    delete retired;
    current = nullptr;
    retired = nullptr;
}

}  // namespace zsync
