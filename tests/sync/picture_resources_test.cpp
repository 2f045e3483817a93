// The five compiled-in pictures and the reading of JPEG headers.

#include "sync/picture_resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sync/jpeg_header.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes to_bytes(std::span<const std::uint8_t> span) {
    return Bytes(span.begin(), span.end());
}

TEST(PictureResources, FiveJfifBaselinePicturesOf800By600) {
    std::vector<Bytes> seen;
    for (std::int32_t id = zsync::kFirstPicture; id <= zsync::kLastPicture; ++id) {
        SCOPED_TRACE(id);
        const auto found = zsync::find_resource("jpg", id);
        ASSERT_TRUE(found.has_value());
        const Bytes b = to_bytes(*found);
        ASSERT_GT(b.size(), 1000u);

        // Start of image, then the APP0 segment of a JFIF file.
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 4), (Bytes{0xFF, 0xD8, 0xFF, 0xE0}));
        EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 11), std::string("JFIF\0", 5));

        // The baseline frame header: length 17, 8 bits, 600 lines, 800 samples, 3 components.
        const Bytes sof0{0xFF, 0xC0};
        const auto at = std::search(b.begin(), b.end(), sof0.begin(), sof0.end());
        ASSERT_NE(at, b.end());
        ASSERT_GE(b.end() - at, 10);
        EXPECT_EQ(Bytes(at + 2, at + 10), (Bytes{0x00, 0x11, 0x08, 0x02, 0x58, 0x03, 0x20, 0x03}));
        // And it ends as a JPEG file ends.
        EXPECT_EQ(Bytes(b.end() - 2, b.end()), (Bytes{0xFF, 0xD9}));

        const auto header = zsync::read_jpeg_header(*found);
        ASSERT_TRUE(header.has_value());
        EXPECT_TRUE(header->jfif);
        EXPECT_EQ(header->frame_marker, 0xC0);
        EXPECT_EQ(header->width, 800);
        EXPECT_EQ(header->height, 600);

        EXPECT_EQ(std::count(seen.begin(), seen.end(), b), 0) << "the same picture twice";
        seen.push_back(b);
    }
}

TEST(PictureResources, TypeMatchesWithoutLetterCaseAndOnlyIdsOneToFive) {
    struct Case {
        const char* type;
        std::int32_t id;
        bool found;
    };
    const Case cases[] = {
        {"jpg", 1, true},  {"JPG", 5, true},   {"Jpg", 3, true},   {"jpg", 0, false},
        {"jpg", 6, false}, {"jpg", -1, false}, {"png", 1, false},  {"jpeg", 1, false},
        {"", 1, false},    {"jp", 2, false},   {"jpg ", 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.id));
        EXPECT_EQ(zsync::find_resource(c.type, c.id).has_value(), c.found);
    }
}

// A small JPEG head: start of image, optional segments, a frame header of the given marker.
Bytes jpeg_head(const Bytes& segments, std::uint8_t frame = 0xC0, int width = 640,
                int height = 480) {
    Bytes b{0xFF, 0xD8};
    b.insert(b.end(), segments.begin(), segments.end());
    const Bytes frame_segment{0xFF,
                              frame,
                              0x00,
                              0x0B,
                              0x08,
                              static_cast<std::uint8_t>(height >> 8),
                              static_cast<std::uint8_t>(height & 0xFF),
                              static_cast<std::uint8_t>(width >> 8),
                              static_cast<std::uint8_t>(width & 0xFF),
                              0x01,
                              0x01,
                              0x11,
                              0x00};
    b.insert(b.end(), frame_segment.begin(), frame_segment.end());
    return b;
}

const Bytes kJfifApp0{0xFF, 0xE0, 0x00, 0x10, 'J',  'F',  'I',  'F',  0x00,
                      0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
const Bytes kExifApp1{0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0x00, 0x00};

TEST(JpegHeader, ReadsTheFrameOrRefusesWhatIsNoJpeg) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool ok;
        bool jfif;
        std::uint8_t marker;
        int width, height;
    };
    Bytes truncated = jpeg_head(kJfifApp0);
    truncated.resize(truncated.size() - 3);
    Bytes long_app0 = jpeg_head({0xFF, 0xE0, 0x40, 0x00, 'J', 'F'});
    Bytes short_length = jpeg_head({0xFF, 0xE0, 0x00, 0x01});
    const Case cases[] = {
        {"baseline JFIF", jpeg_head(kJfifApp0), true, true, 0xC0, 640, 480},
        {"progressive", jpeg_head(kJfifApp0, 0xC2, 800, 600), true, true, 0xC2, 800, 600},
        {"no JFIF segment", jpeg_head(kExifApp1, 0xC0, 1, 65535), true, false, 0xC0, 1, 65535},
        {"fill bytes before the frame", jpeg_head({0xFF, 0xFF}), true, false, 0xC0, 640, 480},
        {"empty", {}, false, false, 0, 0, 0},
        {"PNG signature", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}, false, false, 0, 0, 0},
        {"cut inside the frame", truncated, false, false, 0, 0, 0},
        {"segment longer than the file", long_app0, false, false, 0, 0, 0},
        {"segment length below 2", short_length, false, false, 0, 0, 0},
        {"scan before any frame", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x02}, false, false, 0, 0, 0},
        {"end of image before any frame", {0xFF, 0xD8, 0xFF, 0xD9}, false, false, 0, 0, 0},
        {"no marker after the start", {0xFF, 0xD8, 0x12, 0x34}, false, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto header = zsync::read_jpeg_header(c.bytes);
        ASSERT_EQ(header.has_value(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(header->jfif, c.jfif);
        EXPECT_EQ(header->frame_marker, c.marker);
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
    }
}

TEST(JpegHeader, FillBytesBetweenSegmentsAreSkipped) {
    Bytes b = jpeg_head(kJfifApp0);
    b.insert(b.begin() + 2 + static_cast<std::ptrdiff_t>(kJfifApp0.size()), {0xFF, 0xFF});
    const auto header = zsync::read_jpeg_header(b);
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(header->width, 640);
}

}  // namespace
