#pragma once
// The main window's layout files (resources/forms/Form1.layout and Form1.<subsystem>.layout),
// built into the program, in the order they are applied.

#include <span>

#include "resources/embedded_file.h"

namespace resources {
std::span<const EmbeddedFile> form1_layout_files();
}  // namespace resources
