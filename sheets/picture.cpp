/*
 * Finds the type and pixel size of an image from its header bytes, trying PNG first and then JPEG.
 * Each reader gives nullopt when the bytes do not match or end too early.
 */
#include "sheets/picture.h"

namespace sheets {
namespace {

// The caller must make sure that the bytes read lie within the data.
int big_endian(const std::vector<unsigned char>& d, size_t at, int bytes) {
    int value = 0;
    for (int i = 0; i < bytes; ++i) value = (value << 8) | d[at + static_cast<size_t>(i)];
    return value;
}

std::optional<ImageInfo> png_info(const std::vector<unsigned char>& d) {
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Width takes bytes 16 to 19 and height 20 to 23, so 24 bytes are enough.
    if (d.size() < 24) return std::nullopt;
    for (size_t i = 0; i < sizeof signature; ++i) {
        if (d[i] != signature[i]) return std::nullopt;
    }
    if (d[12] != 'I' || d[13] != 'H' || d[14] != 'D' || d[15] != 'R') return std::nullopt;
    return ImageInfo{"png", big_endian(d, 16, 4), big_endian(d, 20, 4)};
}

std::optional<ImageInfo> jpeg_info(const std::vector<unsigned char>& d) {
    if (d.size() < 4 || d[0] != 0xFF || d[1] != 0xD8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= d.size()) {
        if (d[at] != 0xFF) return std::nullopt;
        unsigned char marker = d[at + 1];
        size_t length = static_cast<size_t>(big_endian(d, at + 2, 2));
        // C4, C8 and CC lie among the frame codes but do not start a frame.
        bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > d.size()) return std::nullopt;
            // A JPEG frame stores the height before the width.
            return ImageInfo{"jpeg", big_endian(d, at + 7, 2), big_endian(d, at + 5, 2)};
        }
        // The length counts its own two bytes but not the two of the marker.
        if (length < 2) return std::nullopt;
        at += 2 + length;
    }
    return std::nullopt;
}

}  // namespace

std::optional<ImageInfo> image_info(const std::vector<unsigned char>& data) {
    if (auto png = png_info(data)) return png;
    return jpeg_info(data);
}

}  // namespace sheets
