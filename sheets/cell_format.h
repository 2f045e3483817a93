#pragma once
// The look of a cell: number format, font, fill, borders and alignment. A workbook keeps each
// distinct format once and cells refer to it by index (format 0 is the default).

#include <cstdint>
#include <optional>
#include <string>

namespace sheets {

using Rgb = std::uint32_t;  // 0xRRGGBB

enum class BorderStyle : std::uint8_t { None, Thin, Medium, Dashed, Dotted, Thick, Double, Hair };
enum class HAlign : std::uint8_t { General, Left, Center, Right, Fill, Justify, CenterAcross };
enum class VAlign : std::uint8_t { Bottom, Center, Top };

struct Border {
    BorderStyle style = BorderStyle::None;
    std::optional<Rgb> color;  // automatic when empty
    bool operator==(const Border&) const = default;
};

struct Font {
    std::string name = "Calibri";
    double size = 11;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<Rgb> color;  // automatic when empty
    bool operator==(const Font&) const = default;
};

struct CellFormat {
    std::string number_format = "General";
    Font font;
    std::optional<Rgb> fill;  // solid interior colour; none when empty
    Border left, right, top, bottom;
    HAlign horizontal = HAlign::General;
    VAlign vertical = VAlign::Bottom;
    bool wrap = false;
    bool operator==(const CellFormat&) const = default;
};

}  // namespace sheets
