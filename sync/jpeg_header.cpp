#include "sync/jpeg_header.h"

#include <cstring>

namespace zsync {

namespace {

constexpr std::uint8_t kMarkerPrefix = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kStartOfScan = 0xDA;
constexpr std::uint8_t kApp0 = 0xE0;

// Start-of-frame markers: C0 to CF without C4 (Huffman tables), C8 (reserved), CC (arithmetic
// conditioning).
bool is_frame_marker(std::uint8_t m) {
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Markers that stand alone, without a length: TEM and the restart markers.
bool stands_alone(std::uint8_t m) {
    return m == 0x01 || (m >= 0xD0 && m <= 0xD7);
}

int be16(std::span<const std::uint8_t> b, std::size_t at) {
    return (b[at] << 8) | b[at + 1];
}

}  // namespace

std::optional<JpegHeader> read_jpeg_header(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4 || bytes[0] != kMarkerPrefix || bytes[1] != kStartOfImage)
        return std::nullopt;
    JpegHeader header;
    std::size_t pos = 2;
    while (pos < bytes.size()) {
        if (bytes[pos] != kMarkerPrefix) return std::nullopt;
        while (pos < bytes.size() && bytes[pos] == kMarkerPrefix) ++pos;  // fill bytes
        if (pos >= bytes.size()) return std::nullopt;
        const std::uint8_t marker = bytes[pos++];
        if (stands_alone(marker)) continue;
        if (marker == kEndOfImage || marker == kStartOfScan || marker == 0x00)
            return std::nullopt;  // no frame before the image data or the end
        if (pos + 2 > bytes.size()) return std::nullopt;
        const std::size_t length = static_cast<std::size_t>(be16(bytes, pos));
        if (length < 2 || pos + length > bytes.size()) return std::nullopt;
        const std::span<const std::uint8_t> body = bytes.subspan(pos + 2, length - 2);
        if (marker == kApp0 && body.size() >= 5 && std::memcmp(body.data(), "JFIF", 5) == 0)
            header.jfif = true;
        if (is_frame_marker(marker)) {
            if (body.size() < 6) return std::nullopt;
            header.frame_marker = marker;
            header.height = be16(body, 1);
            header.width = be16(body, 3);
            return header;
        }
        pos += length;
    }
    return std::nullopt;
}

}  // namespace zsync
