#pragma once
// Names in one normal form: the canonical decomposition (Unicode's NFD), so that "É" written as
// one code point meets "E" followed by a combining acute accent, as a disk that stores names
// decomposed lists a name it was given composed.

#include <string>
#include <string_view>

namespace zsync {

// A UTF-8 name in its canonical decomposition: every code point replaced by its full canonical
// decomposition (Hangul syllables by rule), the combining marks that follow one another put in
// the order of their combining classes. Bytes that are no UTF-8 stay as they are, and end a run
// of marks.
std::string canonical_decomposition(std::string_view name);

}  // namespace zsync
