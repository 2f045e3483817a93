#pragma once
// The main window's layout file (resources/forms/Form1.layout), built into the program.

#include <string_view>

namespace app {

std::string_view form1_layout_text();

}  // namespace app
