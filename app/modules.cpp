/*
 * Holds the program folder's path and the pointer to the main window for the rest of the program.
 * set_main_form has to come before set_app_path, which otherwise sets the path but has no window
 * to show.
 */
#include "app/modules.h"

#include "app/form1.h"
#include "platform/paths.h"

namespace app {

std::string app_path;

namespace {
// Not owned: nothing here deletes the form.
Form1* current_main_form = nullptr;

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
}  // namespace

Form1* main_form() {
    return current_main_form;
}
void set_main_form(Form1* form) {
    current_main_form = form;
}

std::string program_folder_text() {
    const auto& map = platform::drive_map();
    return map.windows_path(map.program_folder()).value_or(".");
}

// Only blanks and tabs are trimmed: " C:\ze " gives "C:\ze\", and an empty text gives "\".
std::string with_trailing_backslash(const std::string& folder) {
    std::size_t begin = 0;
    std::size_t end = folder.size();
    while (begin < end && is_blank(folder[begin])) ++begin;
    while (end > begin && is_blank(folder[end - 1])) --end;
    const std::string trimmed = folder.substr(begin, end - begin);
    if (!trimmed.empty() && trimmed.back() == '\\') return folder;
    return trimmed + "\\";
}

void set_app_path() {
    app_path = with_trailing_backslash(program_folder_text());
    if (current_main_form != nullptr) current_main_form->Show();
}

}  // namespace app
