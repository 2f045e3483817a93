#include "sync/show_jpg_resource.h"

#include <memory>
#include <vector>

#include "sync/help_window.h"
#include "sync/jpeg_header.h"
#include "sync/picture_errors.h"
#include "sync/picture_resources.h"
#include "vb/vb.h"

namespace zsync {

void show_jpg_resource(const std::string& name, const std::int32_t& id) {
    const auto bytes = find_resource(name, id);
    if (!bytes) vb::raise(err::kResourceNotFound);
    if (!read_jpeg_header(*bytes)) vb::raise(err::kInvalidPicture);
    auto picture = std::make_shared<const std::vector<std::uint8_t>>(bytes->begin(), bytes->end());
    load_help_window().Picture1.set_PictureData(name + ":" + std::to_string(id),
                                                std::move(picture));
}

}  // namespace zsync
