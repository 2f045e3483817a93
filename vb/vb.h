#pragma once
// VB-compatible helpers: one include for every subsystem. Each concern has its own header:
//   vb/error.h        RuntimeError, raise, error numbers (6, 9, 11, 13)
//   vb/convert.h      Val, CDbl, CSng, CInt, CLng
//   vb/format.h       Format with digit patterns
//   vb/single_text.h  single_to_text, single_round_trip, truncate_thousandths
//   vb/color.h        RGB, system colours, system_color_to_rgb
//   vb/checked.h      checked_div, check_index

#include "vb/checked.h"
#include "vb/color.h"
#include "vb/convert.h"
#include "vb/error.h"
#include "vb/format.h"
#include "vb/single_text.h"
