// Form1: where the ratio stage of a ratio test takes over after its excitation curve. The
// ratio-stage sequence plugs in here; until it does, the ratio test's run ends with its curve.

#include "app/form1.h"

namespace app {

void Form1::begin_ratio_stage() {}

}  // namespace app
