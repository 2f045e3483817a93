/*
 * Finds the embedded Form3.layout and returns its text for the Form3 constructor to load, or an
 * empty view if absent.
 */
#include "reports/form3_layout.h"

#include <span>

#include "resources/embedded_file.h"

namespace resources {
std::span<const EmbeddedFile> form3_layout_files();
}

namespace reports {

std::string_view form3_layout_text() {
    const resources::EmbeddedFile* file =
        resources::find_embedded(resources::form3_layout_files(), "Form3.layout");
    return file == nullptr ? std::string_view{} : file->text();
}

}  // namespace reports
