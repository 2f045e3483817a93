#pragma once
// Puts a picture of the program's resources into the help window.

#include <cstdint>
#include <string>

namespace zsync {

// Picture `id` (1 to 5) of resource type `name` (always "jpg") goes into Help_jpg.Picture1,
// replacing the picture shown before. The picture is decoded from the program's own bytes in
// memory: no file is written anywhere (the folder of an installed program and its parent are
// not writable). Loads the help window when none is loaded, but neither shows nor hides it nor
// touches its timer. Errors reach the caller as vb::RuntimeError: 326 no such resource, 481
// bytes that hold no picture; the picture box is left as it was.
void show_jpg_resource(const std::string& name, const std::int32_t& id);

}  // namespace zsync
