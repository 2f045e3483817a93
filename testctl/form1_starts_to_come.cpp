// Form1: starts that the sequencer calls and that come with their own tests: the polarity start
// (after a PT residual-voltage check) and the automatic sequence's start (after a fast ratio).
// Until they are built, the call is where they plug in and nothing more happens.

#include "app/form1.h"

namespace app {

void Form1::Command9_Click() {}
void Form1::Command19_Click() {}

}  // namespace app
