#include "sync/embedded_resources.h"

#include <string>

#include "resources/embedded_file.h"

namespace resources {
std::span<const EmbeddedFile> help_resource_files();
}  // namespace resources

namespace zsync {

std::span<const std::uint8_t> embedded_picture(std::int32_t id) {
    if (id < 1 || id > 5) return {};
    const resources::EmbeddedFile* file =
        resources::find_embedded(resources::help_resource_files(), std::to_string(id) + ".jpg");
    if (file == nullptr) return {};
    return file->bytes;
}

std::string_view help_jpg_layout_text() {
    return form_layout_text("Help_jpg");
}

std::string_view form_layout_text(std::string_view form_name) {
    const resources::EmbeddedFile* file = resources::find_embedded(
        resources::help_resource_files(), std::string(form_name) + ".layout");
    return file == nullptr ? std::string_view{} : file->text();
}

}  // namespace zsync
