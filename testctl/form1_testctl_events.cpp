// Form1: binding of the test-control events.

#include "app/form1.h"

namespace app {

// Ties the test timers and buttons to their Form1 handlers. Several handlers are also called
// directly, as Command12_Click is by Command9_Click, so changing one affects more than its button.
void Form1::bind_testctl_events() {
    Timer3.Timer = on(&Form1::Timer3_Timer);
    Timer4.Timer = on(&Form1::Timer4_Timer);
    Timer5.Timer = on(&Form1::Timer5_Timer);
    // Fires once: the handler disables the timer before it idles the output and marks the model
    // unsupported.
    Timer6.Timer = on(&Form1::Timer6_Timer);
    Command4.Click = on(&Form1::Command4_Click);
    Command10.Click = on(&Form1::Command10_Click);
    Command11.Click = on(&Form1::Command11_Click);
    Command15.Click = on(&Form1::Command15_Click);
    Timer7.Timer = on(&Form1::Timer7_Timer);
    // The ratio and PT stops call this handler too, so the running flags, not the button, decide
    // which test ends.
    Command5.Click = on(&Form1::Command5_Click);
    Command12.Click = on(&Form1::Command12_Click);
    Command13.Click = on(&Form1::Command13_Click);
    Command14.Click = on(&Form1::Command14_Click);
    Command16.Click = on(&Form1::Command16_Click);
    Command18.Click = on(&Form1::Command18_Click);
    Command20.Click = on(&Form1::Command20_Click);
    // Ends the tests of both Command21 and Command23, telling them apart by their running flags.
    Command24.Click = on(&Form1::Command24_Click);
    Command9.Click = on(&Form1::Command9_Click);
    Command17.Click = on(&Form1::Command17_Click);
    Command19.Click = on(&Form1::Command19_Click);
    Command21.Click = on(&Form1::Command21_Click);
    Command23.Click = on(&Form1::Command23_Click);
    Command25.Click = on(&Form1::Command25_Click);
}

}  // namespace app
