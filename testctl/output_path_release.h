#pragma once
// The output path let go at the program's end, with the output idle whenever it can be
// written: the idle word is tried until it goes out or `limit_ms` has passed (on the runtime's
// clock), then the path is let go. The board library lets the path go only once it can have
// its controller: should that be the moment the controller became free with the idle word still
// owed, the library is opened again for the idle word alone and let go once more, so that the
// path is never let go with a driving word that could still be written. A release the library
// refuses (the controller busy) is tried again until the limit.

#include <cstdint>

#include "platform/output_path.h"
#include "testctl/output_word.h"

namespace testctl {

void leave_idle_and_release(std::int16_t io_mode, const platform::OutputProviders& providers,
                            OutputPathState& state, int limit_ms);

}  // namespace testctl
