#pragma once
// The help pictures and the help window layout, built into the program from resources/.

#include <cstdint>
#include <span>
#include <string_view>

namespace zsync {

// The JPEG file of help picture `id` (1 to 5); empty for any other id.
std::span<const std::uint8_t> embedded_picture(std::int32_t id);

// resources/forms/Help_jpg.layout.
std::string_view help_jpg_layout_text();

}  // namespace zsync
