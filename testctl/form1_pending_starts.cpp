// Form1: starts that other tests hand over to, and the acknowledgement state the start
// request resets. Kept behind these names until the tests they belong to are in place.

#include "app/form1.h"

namespace app {

void Form1::excitation_family_start() {}

void Form1::reset_start_acknowledgement() {}

void Form1::reset_pt_readings() {}

}  // namespace app
