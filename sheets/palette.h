#pragma once
// The spreadsheet's default palette of 56 colours, addressed by colour index (1 black, 2 white,
// 3 red, 14 teal, 21 plum, 22 coral ...), as the builders pass them.

#include "sheets/cell_format.h"

namespace sheets {

inline constexpr int kPaletteSize = 56;

// The colour of index 1..56; a sheets::Error for any other index.
Rgb color_index_rgb(int index);

}  // namespace sheets
