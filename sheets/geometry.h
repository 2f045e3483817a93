#pragma once
// Sizes as the spreadsheet shows them on a 96-dpi screen with its default font: a column width
// counts characters of the widest digit (7 pixels, plus 5 pixels of padding), a row height is in
// points, and 1 pixel is 0.75 points. Positions of objects are in points.

namespace sheets {

inline constexpr double kDefaultColumnWidth = 8.43;  // characters: 64 pixels
inline constexpr double kDefaultRowHeight = 15;      // points: 20 pixels
inline constexpr double kPointsPerPixel = 0.75;

int column_pixels(double width);
int row_pixels(double height);
inline double column_points(double width) {
    return column_pixels(width) * kPointsPerPixel;
}
inline double row_points(double height) {
    return row_pixels(height) * kPointsPerPixel;
}

// A place on a sheet: a cell and an offset into it, in points.
struct AnchorPoint {
    int row = 1;
    int col = 1;
    double dx = 0;
    double dy = 0;
    bool operator==(const AnchorPoint&) const = default;
};

// An object (chart, picture) spans from one place to another and moves and sizes with its
// cells, as the spreadsheet places objects by default.
struct Anchor {
    AnchorPoint from;
    AnchorPoint to;
    bool operator==(const Anchor&) const = default;
};

}  // namespace sheets
