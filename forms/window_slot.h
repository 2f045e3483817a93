#pragma once
// The one window of a kind that is created when it is opened and destroyed when it closes. A
// window that closes from inside its own handler is freed only at the next creation (or the
// discard), after that handler has returned.
//
// Owned by plain pointers: a slot is a static object, and nothing may be left to run at the
// program's exit, when the registry of forms may already be gone.

#include <utility>

#include "forms/form.h"

namespace forms {

template <class Window>
class WindowSlot {
  public:
    // The loaded window, or nullptr.
    Window* loaded() const {
        return current_ != nullptr && current_->Loaded() ? current_ : nullptr;
    }

    // A new window (not loaded yet); one that is still loaded is unloaded first.
    template <class... Args>
    Window& create(Args&&... args) {
        if (current_ != nullptr && current_->Loaded()) current_->UnloadForm(kUnloadFromCode);
        retire_current();
        delete retired_;
        retired_ = nullptr;
        current_ = new Window(std::forward<Args>(args)...);
        return *current_;
    }

    // Unloads the window (when it is loaded) and lets it go.
    void destroy(Window& window) {
        if (window.Loaded()) window.UnloadForm(kUnloadFromCode);
        if (&window == current_) retire_current();
    }

    // Unloads and frees every window at once; not from inside one of its handlers.
    void discard() {
        if (current_ != nullptr && current_->Loaded()) current_->UnloadForm(kUnloadFromCode);
        delete current_;
        delete retired_;
        current_ = nullptr;
        retired_ = nullptr;
    }

  private:
    void retire_current() {
        delete retired_;
        retired_ = current_;
        current_ = nullptr;
    }

    Window* current_ = nullptr;
    Window* retired_ = nullptr;
};

}  // namespace forms
