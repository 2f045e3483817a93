#pragma once
// The report-save dialog's layout, built into the program from resources/forms/Form3.layout.

#include <string_view>

namespace reports {

std::string_view form3_layout_text();

}  // namespace reports
