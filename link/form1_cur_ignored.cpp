// Form1: the current board's ignored marker: the code and the word after it change nothing,
// and both go on to the later blocks like any other word.

#include "app/form1.h"
#include "link/link_codes.h"
#include "link/marker.h"

namespace app {

bool Form1::cur_ignored_marker_block() {
    zlink::CurrentBoardReceive& rx = link_state.current;
    (void)zlink::marker_step(rx.value, zlink::CUR_MARK_IGNORED, rx.ignored_marker);
    return false;
}

}  // namespace app
