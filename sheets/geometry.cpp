/*
 * Converts column widths and row heights to whole pixels, with 0 for sizes not above 0.
 */
#include "sheets/geometry.h"

#include <cmath>

namespace sheets {

int column_pixels(double width) {
    if (width <= 0) return 0;
    if (width < 1) return static_cast<int>(width * 12 + 0.5);
    // For 8.43: 59.01 + 0.5 is cut to 59, plus 5 gives 64.
    return static_cast<int>(width * 7 + 0.5) + 5;
}

int row_pixels(double height) {
    if (height <= 0) return 0;
    return static_cast<int>(std::lround(height / kPointsPerPixel));
}

}  // namespace sheets
