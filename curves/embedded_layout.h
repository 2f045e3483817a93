#pragma once
// The layout of the quick-add window, built into the program from resources/forms.

#include <string_view>

namespace curves {

std::string_view va_userdata_layout_text();

}  // namespace curves
