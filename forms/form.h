#pragma once
// A window: owns its controls (registered by name as member objects or array elements),
// routes the operator's keys (KeyPreview: the form sees them first), tracks the focus, and
// goes through load, show, hide and unload with the form events.
//
// A form class declares its controls as members, each constructed with the form and its name,
// and binds their events to its handlers in its constructor:
//     class Form1 : public forms::Form {
//     public:
//         Form1() : Form("Form1") { Command12.Click = on(&Form1::Command12_Click); }
//         forms::CommandButton Command12{*this, "Command12"};
//         forms::ControlArray<forms::TextBox> TextBox73{*this, "TextBox73"};
//         void Command12_Click();
//     };

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "forms/control.h"
#include "forms/handler_guard.h"
#include "platform/event_boundary.h"

namespace forms {

class ControlArrayBase;

// How an unload came about (the QueryUnload argument).
inline constexpr int kUnloadFromFrame = 0;  // the operator closed the window
inline constexpr int kUnloadFromCode = 1;   // the program unloaded it

class Form : public Control {
  public:
    explicit Form(std::string name);
    ~Form() override;

    const char* TypeName() const override { return "Form"; }
    bool IsContainer() const override { return true; }

    const std::string& Caption() const { return caption_; }
    void set_Caption(const std::string& c) { assign(caption_, c, Prop::Caption); }
    bool KeyPreview() const { return key_preview_; }
    void set_KeyPreview(bool v) { assign(key_preview_, v, Prop::KeyPreview); }
    // 0 normal, 1 minimised, 2 maximised
    int WindowState() const { return window_state_; }
    void set_WindowState(int s);
    // 0 no title bar and no frame, 1 fixed single, 2 sizable (the default), 3 fixed dialog
    static constexpr int kBorderNone = 0;
    static constexpr int kBorderSizable = 2;
    int BorderStyle() const { return border_style_; }
    void set_BorderStyle(int s);
    // Stays above the other windows of the screen.
    bool TopMost() const { return top_most_; }
    void set_TopMost(bool v) { assign(top_most_, v, Prop::TopMost); }

    // --- life cycle ---
    bool Loaded() const { return loaded_; }
    void LoadForm();                // raises Load once; later calls do nothing
    void Show(bool modal = false);  // loads, makes visible, activates
    void Hide();
    // QueryUnload, then Unload; either may cancel (returns false). Otherwise the form is
    // hidden, its timers stop, its serial ports close, it leaves Forms() and `unloaded` fires.
    bool UnloadForm(int unload_mode = kUnloadFromCode);
    // Visible = true shows the form (loading it first), Visible = false hides it.
    void set_Visible(bool v);
    // Draws the window now with what its controls hold, also inside a handler that does not
    // return to the event loop for a while (a long build that shows its progress).
    void Refresh() { notify(Prop::Redraw); }

    Event<> Load;
    Event<int&> Unload;            // Cancel
    Event<int&, int> QueryUnload;  // Cancel, UnloadMode
    Event<> Activate;
    Event<> Deactivate;
    Signal<Form&> unloaded;  // for the application (e.g. the main window ends the program)

    // A modal Show runs this until the form is hidden (the front end installs a nested event
    // loop); without one, Show returns at once.
    static std::function<void(Form&)>& modal_runner();

    // `handler` of this form, to bind to an event: runs only while handlers_may_run(*this)
    // (see forms/handler_guard.h), as one event of the program (platform/event_boundary.h).
    //     Load = on(&Form1::Form_Load);
    //     Label51.bind(&forms::Control::Click, on(&Form1::Label51_Click));  // handler(int index)
    template <class Owner, class... Args>
    std::function<void(Args...)> on(void (Owner::*handler)(Args...)) {
        static_assert(std::is_base_of_v<Form, Owner>, "a handler of a form");
        Owner* owner = static_cast<Owner*>(this);
        return [owner, handler](Args... args) {
            if (!handlers_may_run(*owner)) return;
            platform::run_event([&] { (owner->*handler)(std::forward<Args>(args)...); });
        };
    }

    // --- controls ---
    const std::vector<Control*>& controls() const { return controls_; }
    // Case-insensitive name; index -1 for a control that is not in an array.
    Control* find(std::string_view name, int index = -1) const;
    ControlArrayBase* find_array(std::string_view name) const;
    const std::vector<ControlArrayBase*>& arrays() const { return arrays_; }
    Control* ActiveControl() const { return active_; }
    // Every property change of every control of this form, the form included.
    Signal<Control&, Prop> control_changed;

    // --- operator actions ---
    // Keys go to the active control; with KeyPreview on (or no active control) the form's own
    // key events run first and may cancel the key by setting it to 0.
    bool user_key_down(int key_code, int shift = 0);
    bool user_key_up(int key_code, int shift = 0);
    bool user_key_press(int key_ascii);
    bool user_close();     // the window's close box: UnloadForm(kUnloadFromFrame)
    bool user_activate();  // the operator brought the window to the front

    LoadResult load_property(const LayoutProperty& p) override;

    // --- used by controls and arrays ---
    void register_control(Control& c);
    void unregister_control(Control& c);
    void register_array(ControlArrayBase& a);
    void unregister_array(ControlArrayBase& a);
    void move_focus(Control* to);
    void forward_change(Control& c, Prop p) { control_changed.emit(c, p); }
    // Key press as the operator's key goes: preview, control, then the control's own use.
    void route_key_press(Control* target, int& key_ascii);

  private:
    void activate();
    Control* key_target() const;
    // A key going down or up (`event` is KeyDown or KeyUp), routed as the operator's keys go.
    bool user_key(Event<int&, int> Control::*event, int key_code, int shift);

    std::string caption_;
    bool key_preview_ = false;
    int window_state_ = 0;
    int border_style_ = kBorderSizable;
    bool top_most_ = false;
    bool loaded_ = false;
    std::vector<Control*> controls_;
    std::vector<ControlArrayBase*> arrays_;
    Control* active_ = nullptr;
};

// VB's Forms collection: the loaded forms in the order they were loaded.
const std::vector<Form*>& Forms();
// Fires with true when a form is loaded and false when it is unloaded.
Signal<Form&, bool>& forms_changed();
// The form the operator works in (the last shown or activated one), or nullptr.
Form* active_form();

}  // namespace forms
