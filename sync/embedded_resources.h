#pragma once
// The help pictures and the layouts of this folder's windows, built into the program from
// resources/.

#include <cstdint>
#include <span>
#include <string_view>

namespace zsync {

// The JPEG file of help picture `id` (1 to 5); empty for any other id.
std::span<const std::uint8_t> embedded_picture(std::int32_t id);

// resources/forms/Help_jpg.layout.
std::string_view help_jpg_layout_text();

// resources/forms/<form_name>.layout of this folder's windows (Help_jpg, SYNC_folder,
// select_help); empty for any other name.
std::string_view form_layout_text(std::string_view form_name);

}  // namespace zsync
