#pragma once
// The base of every control: identity (name, array index), geometry in twips, the common
// properties, the common events, the observer signal for the front end and the operator
// actions the front end injects.
//
// Rules every control follows:
// - A programmatic write that changes a value notifies the observers and then raises the
//   control's event synchronously, before the setter returns; writing the value the control
//   already has does nothing at all.
// - Operator actions (user_*) are refused (return false) when the control does not take input:
//   it or one of its containers is disabled or invisible. An accepted action runs as one
//   handler of the program (gated events wait) and raises the same events as a program write.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/layout_property.h"
#include "forms/operator_event.h"
#include "forms/signal.h"
#include "forms/types.h"
#include "platform/handler_cut.h"

namespace forms {

class Form;

enum class LoadResult { Applied, Unknown, BadValue };

class Control {
  public:
    Control(Form& form, std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The control's type as layout files name it ("TextBox", "Grid", ...).
    virtual const char* TypeName() const = 0;
    virtual bool IsContainer() const { return false; }
    // Whether page `page` of this container is the one on screen (tab strips have pages).
    virtual bool page_shown(int /*page*/) const { return true; }

    const std::string& Name() const { return name_; }
    int Index() const { return index_; }  // -1 when not in a control array
    Form& Parent() const { return *form_; }

    // --- geometry, twips (relative to the container) ---
    double Left() const { return left_; }
    double Top() const { return top_; }
    double Width() const { return width_; }
    double Height() const { return height_; }
    void set_Left(double v);
    void set_Top(double v);
    void set_Width(double v);   // negative: error 380
    void set_Height(double v);  // negative: error 380
    void Move(double left, double top, double width, double height);

    // --- common properties (no events) ---
    bool Visible() const { return visible_; }
    void set_Visible(bool v);
    bool Enabled() const { return enabled_; }
    void set_Enabled(bool v);
    vb::Color ForeColor() const { return fore_color_; }
    void set_ForeColor(vb::Color c);
    vb::Color BackColor() const { return back_color_; }
    void set_BackColor(vb::Color c);
    const forms::Font& Font() const { return font_; }
    void set_Font(const forms::Font& f);
    void set_FontName(const std::string& name);
    void set_FontSize(double points);
    void set_FontBold(bool bold);
    const std::string& ToolTipText() const { return tool_tip_; }
    void set_ToolTipText(const std::string& t);
    int TabIndex() const { return tab_index_; }
    void set_TabIndex(int i);

    // --- containment: a frame, picture box, or a page of a tab strip ---
    Control* Container() const { return container_; }
    int ContainerPage() const { return container_page_; }  // tab page, -1 otherwise
    // Error 380 when `c` is not a container, is this control or lies inside it.
    void set_Container(Control* c, int page = -1);

    // Visible and enabled along the whole container chain (a tab page counts as visible
    // only while it is the shown tab).
    bool shown() const;
    bool takes_input() const;

    // Gives the focus to this control (LostFocus of the previous, then GotFocus).
    // Error 5 when the control cannot take the focus.
    void SetFocus();

    // --- events (bound by the owning form) ---
    Event<> Click;
    Event<> DblClick;
    Event<> GotFocus;
    Event<> LostFocus;
    Event<int&, int> KeyDown;  // KeyCode (a handler may set it to 0), Shift
    Event<int&, int> KeyUp;
    Event<int&> KeyPress;  // KeyAscii (0 cancels the key)
    // Button, Shift, X, Y: twips from the control's corner, or a picture box's own scale.
    Event<int, int, double, double> MouseDown;
    Event<int, int, double, double> MouseMove;
    Event<int, int, double, double> MouseUp;

    // --- observers (front end) ---
    Signal<Control&, Prop> changed;

    // --- operator actions ---
    virtual bool user_click();
    bool user_dbl_click();
    bool user_focus();  // the operator moved the focus here
    bool user_mouse_down(int button, int shift, double x_twips, double y_twips);
    bool user_mouse_move(int button, int shift, double x_twips, double y_twips);
    bool user_mouse_up(int button, int shift, double x_twips, double y_twips);

    // Sets one property from a layout file, without raising events.
    virtual LoadResult load_property(const LayoutProperty& p);

  protected:
    friend class Form;

    // Stores a new value and notifies; false (and nothing happens) when it is the same.
    template <class T, class U>
    bool assign(T& field, const U& value, Prop p) {
        if (field == value) return false;
        field = value;
        notify(p);
        return true;
    }
    void notify(Prop p);

    // For load_property: when `p` is the plain (unindexed) property `key`, reads its single
    // value, stores it with assign() and says how that went (BadValue for a value of another
    // kind or, for a whole number, outside low..high); nothing when `p` is another property.
    std::optional<LoadResult> load_text(const LayoutProperty& p, std::string_view key,
                                        std::string& field, Prop prop);
    std::optional<LoadResult> load_flag(const LayoutProperty& p, std::string_view key, bool& field,
                                        Prop prop);
    std::optional<LoadResult> load_whole(const LayoutProperty& p, std::string_view key, int& field,
                                         Prop prop, int low, int high);

    // Hooks for the kinds of control that need them.
    virtual void on_enabled_changed() {}
    virtual void on_form_loaded(bool /*loaded*/) {}
    virtual void on_resized() {}
    virtual bool can_take_focus() const { return true; }
    // What a key press that reached the control does to it (a text box inserts the character).
    virtual void on_key_char(int /*key_ascii*/) {}
    // Converts operator mouse coordinates (twips) into the units of the mouse events.
    virtual void to_mouse_units(double& /*x*/, double& /*y*/) const {}

    // Runs `action` as one operator event: a handler is in progress while it runs (gated
    // events wait) and pending events are delivered afterwards when the program is idle.
    template <class F>
    bool as_operator(F&& action);

  private:
    Form* form_;
    std::string name_;
    int index_;
    double left_ = 0, top_ = 0, width_ = 1215, height_ = 375;
    bool visible_ = true;
    bool enabled_ = true;
    vb::Color fore_color_ = kWindowText;
    vb::Color back_color_ = kButtonFace;
    forms::Font font_;
    std::string tool_tip_;
    int tab_index_ = 0;
    Control* container_ = nullptr;
    int container_page_ = -1;
};

template <class F>
bool Control::as_operator(F&& action) {
    if (!takes_input()) return false;
    OperatorEvent event;
    try {
        action();
    } catch (const platform::HandlerCut&) {
        // Cut short in a pause by a waiting stop or alarm, which the delivery below runs.
    }
    event.finish();
    return true;
}

}  // namespace forms
