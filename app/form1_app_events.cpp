// Form1: the events of the window itself, its tab strip and its test panels.

#include "app/form1.h"

namespace app {

void Form1::bind_app_events() {
    KeyUp = on(&Form1::Form_KeyUp);
    SSTab1.KeyUp = on(&Form1::SSTab1_TabKey);
    SSTab1.Click = on(&Form1::SSTab1_Click);
    Frame15.MouseMove = on(&Form1::Frame15_MouseMove);
    Frame16.MouseMove = on(&Form1::Frame16_MouseMove);
    Frame17.MouseMove = on(&Form1::Frame17_MouseMove);
    Frame18.MouseMove = on(&Form1::Frame18_MouseMove);
    Frame7.MouseMove = on(&Form1::Frame7_MouseMove);
    Frame8.MouseMove = on(&Form1::Frame8_MouseMove);
}

}  // namespace app
