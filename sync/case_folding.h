#pragma once
// Names compared as the disks compare them: every letter folded to one case by Unicode's simple
// case folding (one code point for one), so that "ＣＴ１.zem" meets "ｃｔ１.zem" and "É1.zem" meets
// "é1.zem", as on a disk that folds case (exFAT, FAT's long names, ext4 with case folding).

#include <string>
#include <string_view>

namespace zsync {

// The simple case folding of one code point (itself when it has none).
char32_t fold_case(char32_t code_point);

// A UTF-8 name with every code point folded. Bytes that are no UTF-8 stay as they are.
std::string fold_case(std::string_view name);

}  // namespace zsync
