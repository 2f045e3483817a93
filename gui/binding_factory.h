#pragma once
// Picks the binding for a control by its type. Controls that are not on screen (timers,
// serial controls) get none.

#include <memory>

#include "gui/control_binding.h"

namespace gui {

std::unique_ptr<ControlBinding> make_binding(FormView& view, forms::Control& control,
                                             QWidget* parent);

}  // namespace gui
