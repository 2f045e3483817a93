// The two diagrams of the excitation block, drawn here and stored as PNG: the excitation curve
// with its knee point, and the knee rule (10 % more voltage, 50 % more current).

#include <zlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "resources/template/template_sections.h"

namespace report_template {
namespace {

// Pixels lie row by row from the top, three bytes each in the order R, G, B, and start white. y
// grows downward, so a higher voltage means a smaller y.
struct Canvas {
    int width;
    int height;
    std::vector<std::uint8_t> rgb;

    Canvas(int w, int h) : width(w), height(h), rgb(static_cast<size_t>(w * h * 3), 0xFF) {}

    // Paints a square around (x, y). With the integer half, size 7 covers x-3 to x+3, while size 2
    // covers x-1 and x. Pixels outside the canvas are skipped, so strokes may run over the edge.
    void dot(int x, int y, std::uint32_t color, int size = 1) {
        for (int dy = 0; dy < size; ++dy) {
            for (int dx = 0; dx < size; ++dx) {
                int px = x + dx - size / 2, py = y + dy - size / 2;
                if (px < 0 || py < 0 || px >= width || py >= height) continue;
                size_t at = static_cast<size_t>((py * width + px) * 3);
                rgb[at] = static_cast<std::uint8_t>(color >> 16);
                rgb[at + 1] = static_cast<std::uint8_t>(color >> 8);
                rgb[at + 2] = static_cast<std::uint8_t>(color);
            }
        }
    }
    void line(double x0, double y0, double x1, double y1, std::uint32_t color, int size = 1) {
        // One step more than the longer axis distance keeps neighbouring dots at most a pixel
        // apart, so the line has no gaps. It also keeps the divisor above zero when both ends
        // coincide.
        int steps = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= steps; ++i) {
            double t = static_cast<double>(i) / steps;
            dot(static_cast<int>(std::lround(x0 + (x1 - x0) * t)),
                static_cast<int>(std::lround(y0 + (y1 - y0) * t)), color, size);
        }
    }
};

// PNG stores its integers with the most significant byte first, whatever the byte order of the
// machine.
void append_u32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// The length counts the payload alone, but the CRC covers type and payload together; hence the
// joined body. An empty payload, as for IEND, still gets its length of 0 and a CRC.
void chunk(std::string& out, const char* type, const std::string& payload) {
    append_u32(out, static_cast<std::uint32_t>(payload.size()));
    std::string body = std::string(type, 4) + payload;
    out += body;
    append_u32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                     static_cast<uInt>(body.size()))));
}

std::vector<unsigned char> png(const Canvas& c) {
    std::string raw;
    for (int y = 0; y < c.height; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(&c.rgb[static_cast<size_t>(y * c.width * 3)]),
                   static_cast<size_t>(c.width * 3));
    }
    // Reserves the worst-case size; compress2 then overwrites packed_size with the bytes really
    // used, and the resize cuts off the unused tail.
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packed_size,
              reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()), 9);
    packed.resize(packed_size);

    std::string out = "\x89PNG\r\n\x1a\n";
    std::string header;
    append_u32(header, static_cast<std::uint32_t>(c.width));
    append_u32(header, static_cast<std::uint32_t>(c.height));
    // The explicit length 5 is needed because the literal holds zero bytes, at the first of which
    // a plain C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return {out.begin(), out.end()};
}

constexpr std::uint32_t kAxis = 0x404040;
constexpr std::uint32_t kCurve = 0x1F4E9A;
constexpr std::uint32_t kKnee = 0xC00000;
constexpr std::uint32_t kGuide = 0x909090;

// The origin (20, height - 15) is repeated in curve_y and in both picture functions, so moving the
// axes means changing those too.
void axes(Canvas& c) {
    c.line(20, 10, 20, c.height - 15, kAxis, 2);
    c.line(20, c.height - 15, c.width - 8, c.height - 15, kAxis, 2);
    c.line(20, 10, 16, 18, kAxis, 2);
    c.line(c.width - 8, c.height - 15, c.width - 16, c.height - 19, kAxis, 2);
}

// Voltage over current on log axes: steep rise, then saturation.
double curve_y(const Canvas& c, double x) {
    // t is 0 at the vertical axis, which puts the curve on the baseline; as t grows, y nears 15,
    // the baseline minus (height - 30).
    double t = (x - 20) / (c.width - 30);
    return (c.height - 15) - (c.height - 30) * (1 - std::exp(-5 * t));
}

}  // namespace

sheets::Picture knee_curve_picture() {
    Canvas c(160, 120);
    axes(c);
    for (double x = 20; x < c.width - 12; x += 0.5)
        c.dot(static_cast<int>(x), static_cast<int>(curve_y(c, x)), kCurve, 2);
    // On this canvas kx = 20 + 0.45 * 130 = 78.5 and ky is about 24.5.
    double kx = 20 + 0.45 * (c.width - 30);
    double ky = curve_y(c, kx);
    c.line(kx, ky, kx, c.height - 15, kGuide);
    c.line(20, ky, kx, ky, kGuide);
    // Drawn last so that the marker covers the ends of the guides and the curve beneath it.
    c.dot(static_cast<int>(kx), static_cast<int>(ky), kKnee, 7);
    return {"Group 34", "png", png(c), {}};
}

sheets::Picture knee_rule_picture() {
    Canvas c(160, 120);
    axes(c);
    for (double x = 20; x < c.width - 12; x += 0.5)
        c.dot(static_cast<int>(x), static_cast<int>(curve_y(c, x)), kCurve, 2);
    double kx = 20 + 0.45 * (c.width - 30), ky = curve_y(c, kx);
    // Both percentages are taken from the axes' origin, not from the canvas edge: k2x = 78.5 + 0.5
    // * 58.5 = 107.75, and k2y is about 24.5 - 8.05 = 16.4, smaller because up is negative.
    double k2x = kx + 0.5 * (kx - 20), k2y = ky - 0.1 * ((c.height - 15) - ky);
    // +50 % current (horizontal), +10 % voltage (vertical).
    c.line(kx, ky, k2x, ky, kKnee, 2);
    c.line(k2x, ky, k2x, k2y, kKnee, 2);
    c.dot(static_cast<int>(kx), static_cast<int>(ky), kKnee, 6);
    c.dot(static_cast<int>(k2x), static_cast<int>(k2y), kKnee, 6);
    return {"Group 16", "png", png(c), {}};
}

}  // namespace report_template
