/*
 * Looks up the quick-add window's layout among the files embedded in the program; the text is
 * empty when it is not found.
 */
#include "curves/embedded_layout.h"

#include "resources/embedded_file.h"

namespace resources {
std::span<const EmbeddedFile> curves_layout_files();
}  // namespace resources

namespace curves {

std::string_view va_userdata_layout_text() {
    const resources::EmbeddedFile* file =
        resources::find_embedded(resources::curves_layout_files(), "VA_userdata.layout");
    return file == nullptr ? std::string_view{} : file->text();
}

}  // namespace curves
