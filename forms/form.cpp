#include "forms/form.h"

#include <algorithm>
#include <cctype>

#include "forms/control_array.h"
#include "forms/errors.h"
#include "platform/handler_cut.h"

namespace forms {

namespace {

std::vector<Form*>& registry() {
    static std::vector<Form*> forms;
    return forms;
}

Form*& active_form_slot() {
    static Form* active = nullptr;
    return active;
}

bool same_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

const std::vector<Form*>& Forms() {
    return registry();
}

Signal<Form&, bool>& forms_changed() {
    static Signal<Form&, bool> signal;
    return signal;
}

Form* active_form() {
    return active_form_slot();
}

std::function<void(Form&)>& Form::modal_runner() {
    static std::function<void(Form&)> runner;
    return runner;
}

Form::Form(std::string name) : Control(*this, std::move(name)) {
    // A form starts hidden and not loaded; its size is the design size until a layout says.
    Control::set_Visible(false);
    Move(0, 0, 4800, 3600);
}

Form::~Form() {
    if (loaded_) std::erase(registry(), this);
    if (active_form_slot() == this) active_form_slot() = nullptr;
}

void Form::set_WindowState(int s) {
    if (s < 0 || s > 2) vb::raise(err::kInvalidPropertyValue);
    assign(window_state_, s, Prop::WindowState);
}

void Form::set_BorderStyle(int s) {
    if (s < 0 || s > 5) vb::raise(err::kInvalidPropertyValue);
    assign(border_style_, s, Prop::BorderStyle);
}

void Form::LoadForm() {
    if (loaded_) return;
    loaded_ = true;
    registry().push_back(this);
    forms_changed().emit(*this, true);
    const std::vector<Control*> all = controls_;
    for (Control* c : all) c->on_form_loaded(true);
    Load();
}

void Form::Show(bool modal) {
    LoadForm();
    if (!loaded_) return;  // the Load handler unloaded it again
    Control::set_Visible(true);
    activate();
    if (modal && modal_runner()) modal_runner()(*this);
}

void Form::Hide() {
    Control::set_Visible(false);
    if (active_form_slot() == this) active_form_slot() = nullptr;
}

void Form::set_Visible(bool v) {
    if (v)
        Show();
    else
        Hide();
}

void Form::activate() {
    Form* previous = active_form_slot();
    if (previous == this) return;
    active_form_slot() = this;
    if (previous != nullptr) previous->Deactivate();
    Activate();
}

bool Form::UnloadForm(int unload_mode) {
    if (!loaded_) return true;
    int cancel = 0;
    QueryUnload(cancel, unload_mode);
    if (cancel != 0) return false;
    Unload(cancel);
    if (cancel != 0) return false;
    if (!loaded_) return true;  // unloaded from inside its own handlers
    Hide();
    move_focus(nullptr);
    loaded_ = false;
    const std::vector<Control*> all = controls_;
    for (Control* c : all) c->on_form_loaded(false);
    std::erase(registry(), this);
    forms_changed().emit(*this, false);
    unloaded.emit(*this);
    return true;
}

Control* Form::find(std::string_view name, int index) const {
    for (Control* c : controls_) {
        if (c->Index() == index && same_name(c->Name(), name)) return c;
    }
    return nullptr;
}

ControlArrayBase* Form::find_array(std::string_view name) const {
    for (ControlArrayBase* a : arrays_) {
        if (same_name(a->Name(), name)) return a;
    }
    return nullptr;
}

void Form::register_control(Control& c) {
    controls_.push_back(&c);
}

void Form::unregister_control(Control& c) {
    std::erase(controls_, &c);
    if (active_ == &c) active_ = nullptr;
    for (Control* other : controls_) {
        if (other->container_ == &c) {
            other->container_ = nullptr;
            other->container_page_ = -1;
        }
    }
}

void Form::register_array(ControlArrayBase& a) {
    arrays_.push_back(&a);
}
void Form::unregister_array(ControlArrayBase& a) {
    std::erase(arrays_, &a);
}

void Form::move_focus(Control* to) {
    if (to == active_) return;
    Control* previous = active_;
    active_ = to;
    notify(Prop::ActiveControl);
    if (previous != nullptr) previous->LostFocus();
    // A LostFocus handler may have moved the focus elsewhere already.
    if (to != nullptr && active_ == to) to->GotFocus();
}

Control* Form::key_target() const {
    return active_ != nullptr && active_->takes_input() ? active_ : nullptr;
}

bool Form::user_key_down(int key_code, int shift) {
    return user_key(&Control::KeyDown, key_code, shift);
}

bool Form::user_key_up(int key_code, int shift) {
    return user_key(&Control::KeyUp, key_code, shift);
}

bool Form::user_key(Event<int&, int> Control::*event, int key_code, int shift) {
    if (!takes_input()) return false;
    OperatorEvent operator_event;
    try {
        Control* target = key_target();
        if (key_preview_ || target == nullptr) (this->*event)(key_code, shift);
        if (target != nullptr && key_code != 0) (target->*event)(key_code, shift);
    } catch (const platform::HandlerCut&) {
        // Cut short in a pause by a waiting stop or alarm, which the delivery below runs.
    }
    operator_event.finish();
    return true;
}

bool Form::user_key_press(int key_ascii) {
    if (!takes_input()) return false;
    OperatorEvent event;
    try {
        route_key_press(key_target(), key_ascii);
    } catch (const platform::HandlerCut&) {
        // Cut short in a pause by a waiting stop or alarm, which the delivery below runs.
    }
    event.finish();
    return true;
}

void Form::route_key_press(Control* target, int& key_ascii) {
    if (key_preview_ || target == nullptr) KeyPress(key_ascii);
    if (target == nullptr || key_ascii == 0) return;
    target->KeyPress(key_ascii);
    if (key_ascii != 0) target->on_key_char(key_ascii);
}

bool Form::user_close() {
    if (!loaded_) return false;
    OperatorEvent event;
    const bool closed = UnloadForm(kUnloadFromFrame);
    event.finish();
    return closed;
}

bool Form::user_activate() {
    if (!loaded_ || !Visible()) return false;
    OperatorEvent event;
    activate();
    event.finish();
    return true;
}

LoadResult Form::load_property(const LayoutProperty& p) {
    if (auto r = load_text(p, "Caption", caption_, Prop::Caption)) return *r;
    if (auto r = load_flag(p, "KeyPreview", key_preview_, Prop::KeyPreview)) return *r;
    if (auto r = load_whole(p, "WindowState", window_state_, Prop::WindowState, 0, 2)) return *r;
    if (auto r = load_whole(p, "BorderStyle", border_style_, Prop::BorderStyle, 0, 5)) return *r;
    if (p.key == "Visible") return LoadResult::Unknown;  // Show and Hide decide
    return Control::load_property(p);
}

}  // namespace forms
