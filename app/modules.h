#pragma once
// The program folder and the main window of the running program.

#include <cstdint>
#include <string>

namespace app {

class Form1;

// The program folder, Windows-style, with exactly one trailing backslash; empty until start-up
// has called set_app_path. Base of "Autoflag.ini", "timer.ini" and "tmp.xls".
extern std::string app_path;

// The main window of the running program (the last one created), or nullptr.
Form1* main_form();
void set_main_form(Form1* form);

// Sets app_path from the program folder and shows the main window (modeless), every call.
void set_app_path();

// The folder the program runs from, as its Windows-style name (normally without a trailing
// backslash): "." for the program folder itself, or a drive path when it lies in a drive.
std::string program_folder_text();

// `folder` with one trailing backslash: unchanged when its trimmed text already ends in one,
// else the trimmed text followed by "\".
std::string with_trailing_backslash(const std::string& folder);

}  // namespace app
