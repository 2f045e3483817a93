#pragma once
// Puts a picture of the program's resources into the help window.

#include <cstdint>
#include <string>

namespace zsync {

// Picture `id` (1 to 5) of resource type "jpg" goes through the temporary picture file named
// by `name` (always "jpg"; see picture_temp_file) into Help_jpg.Picture1, replacing the picture
// shown before; the file is gone again when the call returns, also when it fails. Loads the
// help window when none is loaded, but neither shows nor hides it nor touches its timer.
// Errors reach the caller as vb::RuntimeError: 326 no such resource (the picture box is left
// as it was), 75 the file cannot be written or deleted, 481 no picture in it.
void show_jpg_resource(const std::string& name, const std::int32_t& id);

}  // namespace zsync
