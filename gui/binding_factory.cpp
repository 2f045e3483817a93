#include "gui/binding_factory.h"

#include "forms/serial_control.h"
#include "forms/timer.h"
#include "gui/bindings/button_bindings.h"
#include "gui/bindings/combo_box_binding.h"
#include "gui/bindings/frame_binding.h"
#include "gui/bindings/grid_binding.h"
#include "gui/bindings/image_binding.h"
#include "gui/bindings/label_binding.h"
#include "gui/bindings/line_binding.h"
#include "gui/bindings/list_box_binding.h"
#include "gui/bindings/picture_box_binding.h"
#include "gui/bindings/progress_bar_binding.h"
#include "gui/bindings/status_bar_binding.h"
#include "gui/bindings/tab_strip_binding.h"
#include "gui/bindings/text_box_binding.h"

namespace gui {

namespace {

// A control of a kind without a binding of its own: a plain area with its colours and mouse.
class PlainBinding : public ControlBinding {
  public:
    PlainBinding(FormView& view, forms::Control& control, QWidget* parent)
        : ControlBinding(view, control, new QWidget(parent)) {
        widget()->setAutoFillBackground(true);
        widget()->setFocusPolicy(Qt::NoFocus);
    }
    bool click_on_release() const override { return true; }
    bool takes_focus() const override { return false; }
};

template <class Binding, class Control>
std::unique_ptr<ControlBinding> try_make(FormView& view, forms::Control& control, QWidget* parent) {
    if (auto* typed = dynamic_cast<Control*>(&control)) {
        return std::make_unique<Binding>(view, *typed, parent);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<ControlBinding> make_binding(FormView& view, forms::Control& control,
                                             QWidget* parent) {
    if (dynamic_cast<forms::IntervalTimer*>(&control) != nullptr ||
        dynamic_cast<forms::SerialControl*>(&control) != nullptr) {
        return nullptr;
    }
    using Maker = std::unique_ptr<ControlBinding> (*)(FormView&, forms::Control&, QWidget*);
    static constexpr Maker makers[] = {
        try_make<LabelBinding, forms::Label>,
        try_make<TextBoxBinding, forms::TextBox>,
        try_make<ComboBoxBinding, forms::ComboBox>,
        try_make<ListBoxBinding, forms::ListBox>,
        try_make<CheckBoxBinding, forms::CheckBox>,
        try_make<OptionButtonBinding, forms::OptionButton>,
        try_make<CommandButtonBinding, forms::CommandButton>,
        try_make<FrameBinding, forms::Frame>,
        try_make<GridBinding, forms::Grid>,
        try_make<TabStripBinding, forms::TabStrip>,
        try_make<StatusBarBinding, forms::StatusBar>,
        try_make<ProgressBarBinding, forms::ProgressBar>,
        try_make<PictureBoxBinding, forms::PictureBox>,
        try_make<ImageBinding, forms::Image>,
        try_make<LineBinding, forms::LineShape>,
    };
    for (Maker make : makers) {
        if (auto binding = make(view, control, parent)) return binding;
    }
    return std::make_unique<PlainBinding>(view, control, parent);
}

}  // namespace gui
