#include "sync/picture_resources.h"

#include <algorithm>
#include <cctype>

#include "sync/embedded_resources.h"

namespace zsync {

namespace {

bool same_type_name(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<std::span<const std::uint8_t>> find_resource(std::string_view type, std::int32_t id) {
    if (!same_type_name(type, kPictureResourceType)) return std::nullopt;
    const std::span<const std::uint8_t> bytes = embedded_picture(id);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

}  // namespace zsync
