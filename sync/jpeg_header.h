#pragma once
// Reads what a JPEG file says about itself before its image data: whether it is a JFIF file
// and the picture's size from its start-of-frame segment.

#include <cstdint>
#include <optional>
#include <span>

namespace zsync {

struct JpegHeader {
    bool jfif = false;              // an APP0 segment "JFIF" precedes the frame
    std::uint8_t frame_marker = 0;  // 0xC0 baseline, 0xC2 progressive, ...
    int width = 0;
    int height = 0;
};

// nullopt for anything that is not a JPEG file with a frame header inside the bytes
// (no start marker, a segment running past the end, image data before any frame).
std::optional<JpegHeader> read_jpeg_header(std::span<const std::uint8_t> bytes);

}  // namespace zsync
