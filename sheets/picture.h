#pragma once
// A picture placed on a sheet (a shape, addressed by its name).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sheets/geometry.h"

namespace sheets {

struct Picture {
    std::string name;
    std::string image_type;  // "png" or "jpeg"
    std::vector<unsigned char> data;
    Anchor anchor;
    bool operator==(const Picture&) const = default;
};

// The type ("png" or "jpeg") and size in pixels that the image's own header gives; nullopt for
// data that is neither.
struct ImageInfo {
    std::string type;
    int width = 0;
    int height = 0;
};
std::optional<ImageInfo> image_info(const std::vector<unsigned char>& data);

}  // namespace sheets
